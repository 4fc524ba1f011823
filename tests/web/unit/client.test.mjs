import { test, describe, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { commandClient, eventNames, onEvent } from '../../../web/assets/sprites.js';
import { installFakeBridge, removeFakeBridge } from '../harness/fake-bridge.js';

const shortcuts = { toggleChase: 'Alt+D', cycleMood: 'Alt+M' };

// key, arguments, command, argument object: in the client's own order.
const commandCases = [
  ['duckReady', [], 'duck_ready', {}],
  ['getDuckView', [], 'get_duck_view', {}],
  ['getSettingsView', [], 'get_settings_view', {}],
  ['getLook', [], 'get_look', {}],
  ['setColor', ['menta'], 'set_color', { color: 'menta' }],
  ['setAccessories', [[]], 'set_accessories', { accessories: [] }],
  ['setFreeRoam', [true], 'set_free_roam', { enabled: true }],
  ['resetHome', [], 'reset_home', {}],
  ['setMood', ['raiva'], 'set_mood', { mood: 'raiva' }],
  ['setChasing', [false], 'set_chasing', { enabled: false }],
  ['setDragEnabled', [true], 'set_drag_enabled', { enabled: true }],
  ['releaseMouse', [], 'release_mouse', {}],
  ['updateShortcuts', [shortcuts], 'update_shortcuts', { shortcuts }],
  ['resetShortcuts', [], 'reset_shortcuts', {}],
  ['validateShortcut', ['toggleChase', 'CommandOrControl+Shift+D'], 'validate_shortcut',
    { field: 'toggleChase', accelerator: 'CommandOrControl+Shift+D' }],
  ['pauseShortcuts', [true], 'pause_shortcuts', { paused: true }],
  ['accessibilityStatus', [], 'accessibility_status', {}],
  ['requestAccessibility', [], 'request_accessibility', {}],
];

describe('command client', () => {
  let bridge;
  beforeEach(() => { bridge = installFakeBridge(); });
  afterEach(removeFakeBridge);

  test('has the eighteen functions in order', () => {
    assert.deepEqual(Object.keys(commandClient), commandCases.map(([key]) => key));
  });

  test('each function sends exactly its command and argument object', async () => {
    for (const [key, args, name, expected] of commandCases) {
      await commandClient[key](...args);
      assert.deepEqual(bridge.calls.at(-1), { name, args: expected }, key);
    }
    assert.equal(bridge.calls.length, commandCases.length);
  });

  test('answers and error values reach the caller unchanged', async () => {
    const dragError = { kind: 'accessibilityRequired', message: 'Permita o acesso' };
    bridge.setFailure('set_drag_enabled', dragError);
    await assert.rejects(commandClient.setDragEnabled(true), (error) => {
      assert.deepEqual(error, dragError);
      return true;
    });
    bridge.setAnswer('set_drag_enabled', true);
    assert.equal(await commandClient.setDragEnabled(true), true);
    bridge.setFailure('set_mood', 'invalid args');
    await assert.rejects(commandClient.setMood('x'), (error) => error === 'invalid args');
  });

  test('a bridge that throws at the call surfaces as a rejection', async () => {
    globalThis.lumboBridge.invoke = () => { throw new Error('gone'); };
    const result = commandClient.getLook();
    assert.ok(result instanceof Promise);
    await assert.rejects(result, /gone/);
  });
});

describe('missing bridge', () => {
  test('every function and the subscription reject instead of throwing', async () => {
    removeFakeBridge();
    for (const [key, args] of commandCases) {
      const result = commandClient[key](...args);
      assert.ok(result instanceof Promise, key);
      await assert.rejects(result, undefined, key);
    }
    const subscription = onEvent(eventNames.duckView, () => {});
    assert.ok(subscription instanceof Promise);
    await assert.rejects(subscription);
  });
});

describe('events', () => {
  let bridge;
  beforeEach(() => { bridge = installFakeBridge(); });
  afterEach(removeFakeBridge);

  test('event names in order', () => {
    assert.deepEqual(Object.entries(eventNames), [
      ['duckView', 'duck:view'],
      ['settingsChanged', 'settings:changed'],
      ['accessibilityChanged', 'accessibility:changed'],
      ['settingsGoto', 'settings:goto'],
      ['duckLook', 'duck:look'],
    ]);
  });

  test('subscribes with a lasting callback and an every-source target', async () => {
    await onEvent(eventNames.duckLook, () => {});
    const registration = bridge.ops.find((op) => op.op === 'registerCallback');
    assert.equal(registration.once, false);
    const [listen] = bridge.callsOf('bridge:listen');
    assert.deepEqual(Object.keys(listen.args), ['event', 'target', 'handler']);
    assert.equal(listen.args.event, 'duck:look');
    assert.equal(listen.args.handler, registration.id);
  });

  test('handlers see the payload only, every time, and both of two subscriptions fire', async () => {
    const first = [];
    const second = [];
    await onEvent(eventNames.settingsGoto, (payload) => first.push(payload));
    await onEvent(eventNames.settingsGoto, (payload) => second.push(payload));
    bridge.emit('settings:goto', 'accessibility');
    bridge.emit('settings:goto', 'shortcuts');
    bridge.emit('duck:view', { mode: 'idle' });
    assert.deepEqual(first, ['accessibility', 'shortcuts']);
    assert.deepEqual(second, ['accessibility', 'shortcuts']);
  });

  test('unsubscribe removes the page-side listener, then asks the bridge', async () => {
    const seen = [];
    const unsubscribe = await onEvent(eventNames.duckView, (payload) => seen.push(payload));
    bridge.emit('duck:view', 1);
    await unsubscribe();
    bridge.emit('duck:view', 2);
    assert.deepEqual(seen, [1]);
    const tail = bridge.ops.slice(-2);
    assert.equal(tail[0].op, 'unregisterListener');
    // A fresh fake numbers its listeners from 1.
    assert.deepEqual(tail[0], { op: 'unregisterListener', event: 'duck:view', listenerId: 1 });
    assert.deepEqual(tail[1], {
      op: 'invoke', name: 'bridge:unlisten', args: { event: 'duck:view', eventId: tail[0].listenerId },
    });
  });

  test('a failed subscription rejects', async () => {
    bridge.setFailure('bridge:listen', 'not allowed');
    await assert.rejects(onEvent(eventNames.duckView, () => {}), (error) => error === 'not allowed');
  });
});
