/*
 * Holds the page side of the IPC bridge as a fixed script, plus helpers that build the script
 * delivering one event to a page. The page script posts each call to the "lumbo" message handler
 * and parses the answer. It records the listener ids that "bridge:listen" returns, so
 * __lumboBridgeDeliver can later pass each event to the callbacks registered for it.
 */
#include "platform/linux/bridge_script.h"

#include "json/json_writer.h"

namespace lumbo::platform::linux_x11 {

const std::string& bridge_page_script()
{
    // Built once on first use (a function-local static). The script returns early if the bridge
    // already exists, so a second injection leaves it as it is. Delivery walks a copy of an
    // event's listeners, so a callback may unregister during delivery. A callback registered with
    // once is removed before it runs.
    static const std::string script = R"JS((() => {
  'use strict';
  if (window.lumboBridge) {
    return;
  }
  const handlers = window.webkit && window.webkit.messageHandlers;
  const port = handlers ? handlers.lumbo : undefined;
  const callbacks = new Map();
  const listeners = new Map();
  let nextCallback = 1;

  const parse = (text) => {
    if (typeof text !== 'string') {
      return text;
    }
    try {
      return JSON.parse(text);
    } catch (_) {
      return text;
    }
  };

  const send = (name, args) => new Promise((resolve, reject) => {
    if (!port) {
      reject('lumboBridge: no native side');
      return;
    }
    let argsText;
    try {
      argsText = JSON.stringify(args === undefined ? {} : args);
    } catch (error) {
      reject(String(error));
      return;
    }
    port.postMessage({ command: String(name), args: argsText === undefined ? 'null' : argsText }).then(
      (answer) => resolve(parse(answer)),
      (error) => reject(parse(error && typeof error.message === 'string' ? error.message : String(error))));
  });

  const invoke = (name, args) => {
    const answer = send(name, args);
    if (name !== 'bridge:listen') {
      return answer;
    }
    return answer.then((listenerId) => {
      const event = String(args.event);
      if (!listeners.has(event)) {
        listeners.set(event, new Map());
      }
      listeners.get(event).set(listenerId, args.handler);
      return listenerId;
    });
  };

  const registerCallback = (fn, once) => {
    const id = nextCallback++;
    callbacks.set(id, { fn, once: Boolean(once) });
    return id;
  };

  const unregisterListener = (event, listenerId) => {
    const forEvent = listeners.get(String(event));
    if (forEvent) {
      forEvent.delete(listenerId);
    }
  };

  const call = (callbackId, value) => {
    const entry = callbacks.get(callbackId);
    if (!entry) {
      return;
    }
    if (entry.once) {
      callbacks.delete(callbackId);
    }
    try {
      entry.fn(value);
    } catch (error) {
      console.error(error);
    }
  };

  Object.defineProperty(window, '__lumboBridgeDeliver', {
    value: (event, payload) => {
      const forEvent = listeners.get(event);
      if (!forEvent) {
        return;
      }
      for (const [id, callbackId] of [...forEvent]) {
        call(callbackId, { event, id, payload });
      }
    },
  });

  Object.defineProperty(window, 'lumboBridge', {
    value: Object.freeze({ invoke, registerCallback, unregisterListener }),
  });
})();
)JS";
    return script;
}

std::string json_string(std::string_view text)
{
    std::string out;
    // The literal is appended with its quotes and escapes; for the text a"b the result is "a\"b".
    json::append_string(out, text);
    return out;
}

std::string event_delivery_script(std::string_view event, std::string_view payload_json)
{
    std::string script = "window.__lumboBridgeDeliver(";
    script += json_string(event);
    script += ", ";
    // Inserted verbatim, so the payload must already be valid JSON: the event "tick" with {"n":1}
    // gives window.__lumboBridgeDeliver("tick", {"n":1});
    script += payload_json;
    script += ");";
    return script;
}

} // namespace lumbo::platform::linux_x11
