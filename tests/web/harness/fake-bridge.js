// A stand-in for the shell's page-side IPC bridge (window.lumboBridge) with
// the same shape, for node tests and for pages under a test browser.
//
// installFakeBridge must stay self-contained: the browser harness hands its
// source text to the page as an init script, so it may not reach anything
// outside its own body.
//
// options:
//   answers  { command: value }        resolved answer (default null)
//   failures { command: errorValue }   rejected error value
//   hold     [command, ...]            calls wait until control.release(command)
// The returned control object (also globalThis.fakeBridge) records every call
// and operation in order, delivers events and settles held calls.
export function installFakeBridge(options = {}) {
  const copy = (value) => (value === undefined ? undefined : JSON.parse(JSON.stringify(value)));
  const answers = { ...(options.answers ?? {}) };
  const failures = { ...(options.failures ?? {}) };
  const held = new Set(options.hold ?? []);
  const calls = [];
  const ops = [];
  const callbacks = new Map();
  const listeners = [];
  const waiting = [];
  let nextCallbackId = 1;
  let nextListenerId = 1;

  const removeListener = (event, id) => {
    const at = listeners.findIndex((entry) => entry.event === event && entry.id === id);
    if (at >= 0) listeners.splice(at, 1);
  };

  const outcome = (name, args) => {
    if (Object.hasOwn(failures, name)) return { ok: false, value: copy(failures[name]) };
    if (name === 'bridge:listen') {
      const id = nextListenerId++;
      listeners.push({ event: args.event, id, handler: args.handler });
      return { ok: true, value: id };
    }
    if (name === 'bridge:unlisten') {
      removeListener(args.event, args.eventId);
      return { ok: true, value: null };
    }
    if (Object.hasOwn(answers, name)) return { ok: true, value: copy(answers[name]) };
    return { ok: true, value: null };
  };

  const bridge = {
    invoke(name, args) {
      const call = { name, args: copy(args) };
      calls.push(call);
      ops.push({ op: 'invoke', ...call });
      return new Promise((resolve, reject) => {
        const settle = (result) => (result.ok ? resolve(result.value) : reject(result.value));
        if (held.has(name)) waiting.push({ name, args: call.args, settle });
        else settle(outcome(name, call.args));
      });
    },
    registerCallback(fn, once) {
      const id = nextCallbackId++;
      callbacks.set(id, { fn, once: Boolean(once) });
      ops.push({ op: 'registerCallback', id, once: Boolean(once) });
      return id;
    },
    unregisterListener(event, listenerId) {
      ops.push({ op: 'unregisterListener', event, listenerId });
      removeListener(event, listenerId);
    },
  };

  const control = {
    calls,
    ops,
    names: () => calls.map((call) => call.name),
    callsOf: (name) => calls.filter((call) => call.name === name),
    listenerCount: (event) => listeners.filter((entry) => entry.event === event).length,
    setAnswer(name, value) {
      delete failures[name];
      answers[name] = value;
    },
    setFailure(name, error) {
      failures[name] = error;
    },
    pending: (name) => waiting.filter((entry) => entry.name === name).length,
    // Settles the held calls of one command with its configured outcome and
    // stops holding it.
    release(name) {
      held.delete(name);
      for (let at = 0; at < waiting.length;) {
        if (waiting[at].name === name) {
          const [entry] = waiting.splice(at, 1);
          entry.settle(outcome(entry.name, entry.args));
        } else {
          at += 1;
        }
      }
    },
    // Delivers one event to every subscribed callback, as the shell would.
    emit(event, payload) {
      for (const entry of listeners.filter((listener) => listener.event === event)) {
        const callback = callbacks.get(entry.handler);
        if (!callback) continue;
        if (callback.once) callbacks.delete(entry.handler);
        callback.fn({ event, id: entry.id, payload: copy(payload) });
      }
    },
  };

  Object.defineProperty(globalThis, 'lumboBridge', { value: bridge, configurable: true, writable: true });
  globalThis.fakeBridge = control;
  return control;
}

export function removeFakeBridge() {
  delete globalThis.lumboBridge;
  delete globalThis.fakeBridge;
}
