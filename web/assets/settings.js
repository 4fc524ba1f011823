// The settings window's page. It keeps no setting of its own: every action is
// one command to the native side, and every redraw is made from the view the
// native side announced last. The recorder turns one key press into an
// accelerator text while the global shortcuts are paused.
//
// The pure helpers are exported so node can test them; the page itself only
// starts where there is a document.
import {
  accessoryTable, colorTable, commandClient, composeSprite, eventNames, moodTable, onEvent, poseTable,
} from './sprites.js';

// ---------------------------------------------------------------------------
// Pure helpers

export function escapeHtml(text) {
  return String(text).replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
}

// The tile picture cache key: mood, colour and the worn ids in list order.
export function thumbnailKey(mood, look) {
  return `${mood}|${look.color}|${look.accessories.join(',')}`;
}

// What a failure says when it carries no "message": bridge refusals are plain
// texts, a missing bridge is an Error, shown by its message alone (its text
// form starts with the English "Error:"); anything else is shown as its JSON.
export function failureText(failure) {
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return failure.message;
  if (failure !== null && typeof failure === 'object') {
    try {
      return JSON.stringify(failure);
    } catch {
      return String(failure);
    }
  }
  return String(failure);
}

export function failureMessage(failure) {
  if (failure !== null && typeof failure === 'object' && failure.message != null) return String(failure.message);
  return failureText(failure);
}

const arrowGlyphs = new Map([
  ['ArrowUp', '↑'],
  ['ArrowDown', '↓'],
  ['ArrowLeft', '←'],
  ['ArrowRight', '→'],
]);

// Keys are taken by physical position (UI Events code values), never by the
// character typed, because the native side names accelerator keys the same way.
export function keyFromCode(code) {
  let match = /^Key([A-Z])$/.exec(code);
  if (match) return match[1];
  match = /^Digit([0-9])$/.exec(code);
  if (match) return match[1];
  match = /^F([0-9]{1,2})$/.exec(code);
  if (match) {
    const number = Number(match[1]);
    return number >= 1 && number <= 12 ? code : null;
  }
  if (code === 'Space' || arrowGlyphs.has(code)) return code;
  return null;
}

const modifierCodePattern = /^(Control|Shift|Alt|Meta|OS)(Left|Right)?$/;

// The key is tested before the modifiers, as the native validation does, so
// Tab with Command is refused for the key and not for anything else.
export function toAccelerator(event) {
  if (modifierCodePattern.test(event.code)) return { ok: false, error: 'modifierOnly' };
  const key = keyFromCode(event.code);
  if (key === null) return { ok: false, error: 'unsupportedKey' };
  const names = [];
  if (event.metaKey) names.push('CommandOrControl');
  if (event.ctrlKey) names.push('Control');
  if (event.altKey) names.push('Alt');
  if (names.length === 0) return { ok: false, error: 'needsModifier' };
  if (event.shiftKey) names.push('Shift');
  return { ok: true, accelerator: [...names, key].join('+') };
}

const modifierGlyphs = [
  ['⌃', ['Control', 'Ctrl']],
  ['⌥', ['Alt', 'Option']],
  ['⇧', ['Shift']],
  ['⌘', ['CommandOrControl', 'CmdOrCtrl', 'Command', 'Cmd', 'Super']],
];

// The same rule as the native glyph label: names match exactly (case
// included), each glyph once, in a fixed order whatever the text's order.
export function shortcutGlyphs(text) {
  const parts = String(text).split('+');
  const key = parts.pop();
  const names = new Set(parts);
  let label = '';
  for (const [glyph, spellings] of modifierGlyphs) {
    if (spellings.some((name) => names.has(name))) label += glyph;
  }
  return label + (arrowGlyphs.get(key) ?? key);
}

export const recordMessages = Object.freeze({
  needsModifier: 'Use pelo menos Ctrl, Alt ou ⌘ junto com a tecla.',
  unsupportedKey: 'Essa tecla não pode ser usada. Use letras, números, F1–F12, espaço ou setas.',
});

export const shortcutRows = Object.freeze([
  Object.freeze({ field: 'toggleChase', label: 'Perseguir o cursor', hint: 'Liga e desliga a perseguição' }),
  Object.freeze({ field: 'cycleMood', label: 'Trocar de humor', hint: 'Passa para o próximo humor' }),
]);

export const moodOrder = Object.freeze(['feliz', 'raiva', 'triste', 'sozinho', 'sono']);

// ---------------------------------------------------------------------------
// Page state

let root = null;
let settingsState = null;
let recordingField = null;
let fieldErrors = {};
let dragError = '';
let accessibilityNote = '';
let pollTimer = null;
let startFailed = false;
let recorderBusy = false;
const thumbnailCache = new Map();
let thumbnailCanvas = null;

const pollIntervalMs = 1500;
const flashMs = 1600;
const grantedNote = 'Pronto! Se o arrasto não funcionar, saia e abra o Lumbo de novo.';

// ---------------------------------------------------------------------------
// Drawing

function thumbnail(mood, look) {
  const key = thumbnailKey(mood, look);
  const cached = thumbnailCache.get(key);
  if (cached !== undefined) return cached;
  const pixels = composeSprite(moodTable[mood], poseTable.idle[0], false, look);
  if (thumbnailCanvas === null) {
    thumbnailCanvas = document.createElement('canvas');
    thumbnailCanvas.width = 32;
    thumbnailCanvas.height = 32;
  }
  const context = thumbnailCanvas.getContext('2d');
  context.putImageData(new ImageData(pixels, 32, 32), 0, 0);
  const url = thumbnailCanvas.toDataURL();
  thumbnailCache.set(key, url);
  return url;
}

function tileHtml(attribute, id, label, pictureUrl, selected) {
  return `<button class="mood${selected ? ' on' : ''}" ${attribute}="${escapeHtml(id)}" aria-pressed="${selected}">`
    + `<img src="${escapeHtml(pictureUrl)}" alt="" width="64" height="64"><span>${escapeHtml(label)}</span></button>`;
}

const disabledIf = (condition) => (condition ? ' disabled' : '');
const checkedIf = (condition) => (condition ? ' checked' : '');

function shortcutRowHtml(row, view) {
  const recording = recordingField === row.field;
  const status = view.shortcutStatus?.[row.field] ?? null;
  const error = Object.hasOwn(fieldErrors, row.field) ? fieldErrors[row.field] : status;
  const errorHtml = error ? `<small class="err">${escapeHtml(error)}</small>` : '';
  const cap = recording
    ? '<kbd class="rec">Pressione… (Esc cancela)</kbd>'
    : `<kbd>${escapeHtml(shortcutGlyphs(view.config.shortcuts[row.field]))}</kbd>`;
  return `<div class="row"><div class="grow"><strong>${escapeHtml(row.label)}</strong>`
    + `<small>${escapeHtml(row.hint)}</small>${errorHtml}</div>${cap}`
    + `<button data-record="${row.field}"${disabledIf(recordingField !== null)}>Alterar</button></div>`;
}

function accessibilityHtml(access) {
  const text = access.trusted
    ? '<p>✅ Permissão concedida.</p>'
    : '<p>Para mexer no mouse de verdade, o macOS pede a permissão de <strong>Acessibilidade</strong>.'
      + ' O Lumbo só usa isso para mover o cursor, nunca para clicar nem ler o que você digita.</p>'
      + '<button data-access>Abrir Ajustes do Sistema</button>';
  const note = accessibilityNote ? `<p class="ok">${escapeHtml(accessibilityNote)}</p>` : '';
  return `<section id="accessibility"><h2>Permissão de Acessibilidade</h2>${text}${note}</section>`;
}

function pageHtml(view) {
  const { config } = view;
  const look = { color: config.color, accessories: config.accessories };
  const moods = moodOrder
    .map((mood) => tileHtml('data-mood', mood, moodTable[mood].label, thumbnail(mood, look), mood === config.mood))
    .join('');
  const colors = colorTable
    .map((color) => tileHtml('data-color', color.id, color.label,
      thumbnail(config.mood, { color: color.id, accessories: [] }), color.id === config.color))
    .join('');
  const accessories = accessoryTable
    .map((item) => tileHtml('data-acc', item.id, item.label,
      thumbnail(config.mood, { color: config.color, accessories: [item.id] }), config.accessories.includes(item.id)))
    .join('');
  return '<h1>Lumbo</h1>'
    + '<section><h2>Humor</h2>'
    + `<div class="moods">${moods}</div>`
    + '<p class="note">O humor muda a cara, o jeito de andar e os efeitos. A cor e os acessórios você escolhe à parte.</p>'
    + '</section>'
    + `<section><h2>Cor</h2><div class="moods">${colors}</div></section>`
    + '<section><h2>Acessórios</h2>'
    + `<div class="moods">${accessories}</div>`
    + '<p class="note">Dá para combinar, um por lugar: um item de cabeça (peruca, chapéu, coroa), um de rosto (óculos), fones, laço e flor.</p>'
    + `<button data-acc-clear${disabledIf(config.accessories.length === 0)}>Tirar todos os acessórios</button>`
    + '</section>'
    + '<section><h2>Passeio</h2>'
    + `<label class="check"><input type="checkbox" data-roam${checkedIf(config.freeRoam)}> Passear pela tela toda</label>`
    + '<p class="note">Desligado, ele anda só pertinho do lugar dele. Ligado, vai para qualquer canto da tela.</p>'
    + '<p class="note"><strong>Mudar o lugar dele:</strong> segure <kbd class="mini">⌃ Ctrl</kbd>'
    + ' e arraste o pato. Ele passa a andar por onde você soltar.</p>'
    + `<button data-home-reset${disabledIf(config.home === null)}>Voltar para o canto</button>`
    + '</section>'
    + '<section><h2>Atalhos</h2>'
    + shortcutRows.map((row) => shortcutRowHtml(row, view)).join('')
    + '<p class="note">Se o atalho não responder, outro app pode estar usando a mesma combinação.</p>'
    + '<button data-reset>Restaurar padrões</button>'
    + '</section>'
    + '<section><h2>Arrastar o mouse</h2>'
    + `<label class="check"><input type="checkbox" data-drag${checkedIf(view.dragEnabled)}> Deixar o Lumbo arrastar o mouse de verdade</label>`
    + '<p class="note">Ele pega o cursor por no máximo 10 segundos. Para soltar na hora: aperte o atalho de perseguir,'
    + ' mexa o mouse com força ou use “Soltar o mouse agora” no menu. Só move o cursor, nunca clica.</p>'
    + (dragError ? `<p class="err">${escapeHtml(dragError)}</p>` : '')
    + '</section>'
    + (view.accessibility.required ? accessibilityHtml(view.accessibility) : '');
}

function render() {
  if (settingsState === null || startFailed) return;
  root.innerHTML = pageHtml(settingsState);
}

function applyView(view) {
  settingsState = view;
  render();
  pollAccessibility();
}

// ---------------------------------------------------------------------------
// Accessibility and sections

function stopPoll() {
  if (pollTimer !== null) {
    clearInterval(pollTimer);
    pollTimer = null;
  }
}

async function pollTick() {
  try {
    const status = await commandClient.accessibilityStatus();
    if (!status?.trusted || settingsState === null) return;
    accessibilityNote = grantedNote;
    applyView(await commandClient.getSettingsView());
  } catch {
    // The next tick asks again.
  }
}

// The page does not listen to trust changes; it asks while the permission is
// missing, from each applied view on.
function pollAccessibility() {
  stopPoll();
  const access = settingsState?.accessibility;
  if (!startFailed && access?.required && !access.trusted) pollTimer = setInterval(pollTick, pollIntervalMs);
}

function gotoSection(name) {
  if (name !== 'accessibility') return;
  const section = document.getElementById('accessibility');
  if (section === null) return;
  section.scrollIntoView({ behavior: 'smooth' });
  section.classList.add('flash');
  // A redraw meanwhile replaces the element; the timer only touches this one.
  setTimeout(() => section.classList.remove('flash'), flashMs);
}

// ---------------------------------------------------------------------------
// Shortcut recorder

// Resolves with the accelerator text, or null when Escape or the loss of focus
// cancels. Listening on the window in the capture phase keeps Tab, Space and
// Return from reaching the page's controls meanwhile.
function captureKey(onMessage) {
  return new Promise((resolve) => {
    const finish = (result) => {
      window.removeEventListener('keydown', onKey, true);
      window.removeEventListener('blur', onBlur);
      resolve(result);
    };
    function onKey(event) {
      event.preventDefault();
      event.stopPropagation();
      if (event.code === 'Escape') {
        finish(null);
        return;
      }
      const result = toAccelerator(event);
      if (result.ok) {
        finish(result.accelerator);
      } else if (Object.hasOwn(recordMessages, result.error)) {
        onMessage(recordMessages[result.error]);
      }
    }
    function onBlur(event) {
      if (event.target === window) finish(null);
    }
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('blur', onBlur);
  });
}

async function recordShortcut(field, handlers) {
  if (recorderBusy) return;
  recorderBusy = true;
  try {
    await commandClient.pauseShortcuts(true);
    handlers.onStart(field);
    const accelerator = await captureKey((message) => handlers.onError(field, message));
    if (accelerator !== null) {
      const stored = handlers.current();
      const pair = { toggleChase: stored.toggleChase, cycleMood: stored.cycleMood, [field]: accelerator };
      await commandClient.validateShortcut(field, accelerator);
      await commandClient.updateShortcuts(pair);
    }
  } catch (failure) {
    // A refusal of the pause lands here too: it is shown like the others and
    // the recording still ends through the resume below.
    handlers.onError(failure?.field ?? field, failureMessage(failure));
  } finally {
    recorderBusy = false;
    try {
      await commandClient.pauseShortcuts(false);
    } catch {
      // The fresh view below shows whatever the native side holds.
    }
    await handlers.onEnd();
  }
}

const recorderHandlers = Object.freeze({
  onStart(field) {
    recordingField = field;
    render();
  },
  async onEnd() {
    recordingField = null;
    try {
      applyView(await commandClient.getSettingsView());
    } catch {
      // Leave the recording look even without a fresh view.
      render();
    }
  },
  onError(field, text) {
    fieldErrors[field] = text;
    render();
  },
  current: () => settingsState.config.shortcuts,
});

async function resetShortcuts() {
  fieldErrors = {};
  try {
    applyView(await commandClient.resetShortcuts());
  } catch (failure) {
    // Always under the first row, whichever field the error names.
    fieldErrors = { toggleChase: failureMessage(failure) };
    render();
  }
}

// ---------------------------------------------------------------------------
// Input

const actionSelector = [
  'data-mood', 'data-color', 'data-acc', 'data-acc-clear', 'data-home-reset', 'data-record', 'data-reset', 'data-access',
].map((name) => `[${name}]`).join(',');

const ignoreFailure = (promise) => promise.catch(() => {});

function onClick(event) {
  if (settingsState === null) return;
  const target = event.target instanceof Element ? event.target.closest(actionSelector) : null;
  if (target === null || !root.contains(target)) return;
  const { dataset } = target;
  if (dataset.mood !== undefined) {
    ignoreFailure(commandClient.setMood(dataset.mood));
  } else if (dataset.color !== undefined) {
    ignoreFailure(commandClient.setColor(dataset.color));
  } else if (dataset.acc !== undefined) {
    const worn = settingsState.config.accessories;
    const next = worn.includes(dataset.acc) ? worn.filter((id) => id !== dataset.acc) : [...worn, dataset.acc];
    ignoreFailure(commandClient.setAccessories(next));
  } else if (dataset.accClear !== undefined) {
    ignoreFailure(commandClient.setAccessories([]));
  } else if (dataset.homeReset !== undefined) {
    ignoreFailure(commandClient.resetHome());
  } else if (dataset.reset !== undefined) {
    resetShortcuts();
  } else if (dataset.access !== undefined) {
    ignoreFailure(commandClient.requestAccessibility());
  } else if (dataset.record !== undefined) {
    fieldErrors = {};
    recordShortcut(dataset.record, recorderHandlers);
  }
}

function onChange(event) {
  const box = event.target;
  if (!(box instanceof HTMLInputElement) || settingsState === null) return;
  if (box.dataset.roam !== undefined) {
    ignoreFailure(commandClient.setFreeRoam(box.checked));
  } else if (box.dataset.drag !== undefined) {
    dragError = '';
    commandClient.setDragEnabled(box.checked).catch((failure) => {
      dragError = failureMessage(failure);
      box.checked = false;
      render();
    });
  }
}

// ---------------------------------------------------------------------------
// Start-up

function onSettingsChanged(view) {
  // A recording draws only when it ends, from a fresh view.
  if (recordingField === null) applyView(view);
  else settingsState = view;
}

async function startSettings() {
  root = document.getElementById('app');
  root.addEventListener('click', onClick);
  root.addEventListener('change', onChange);
  try {
    applyView(await commandClient.getSettingsView());
    await onEvent(eventNames.settingsChanged, onSettingsChanged);
    await onEvent(eventNames.settingsGoto, gotoSection);
    gotoSection(new URLSearchParams(window.location.search).get('section'));
  } catch (failure) {
    // The failed state is final: nothing drawn later may cover the text.
    startFailed = true;
    stopPoll();
    root.textContent = `Erro ao carregar: ${failureText(failure)}`;
  }
}

if (typeof document !== 'undefined') startSettings();
