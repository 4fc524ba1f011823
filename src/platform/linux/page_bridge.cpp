/*
 * Connects web views to the program through one script message handler per view. attach registers
 * the handler, injects the bridge script and keeps a View holding the label and event listeners
 * until the view is destroyed or the bridge goes. Each page call is read into a command and its
 * arguments, then routed: answered by the bridge itself (listen and unlisten), refused, or handed
 * to the invoke handler with a reply object that may be finished from any thread. emit posts an
 * event to the UI thread, where deliver runs a script only in views that listen for it.
 */
#include "platform/linux/page_bridge.h"

#include <webkit2/webkit2.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "json/json_parse.h"
#include "platform/linux/bridge_script.h"

namespace lumbo::platform::linux_x11 {

namespace {

// One call's reply. WebKit's objects are only touched on the UI thread; the
// reply may be finished from any thread, once.
class WebKitIpcReply final : public IpcReply {
public:
    // Takes its own references on the reply and the context so both survive while the call is
    // worked on elsewhere; they are dropped exactly once, by finish or by the destructor.
    WebKitIpcReply(std::shared_ptr<UiThread> ui, WebKitScriptMessageReply* reply, JSCContext* context)
        : ui_(std::move(ui)), reply_(webkit_script_message_reply_ref(reply)),
          context_(JSC_CONTEXT(g_object_ref(context)))
    {
    }

    // A reply dropped unanswered still gives back its references, and the release is posted
    // because the destructor may run off the UI thread.
    ~WebKitIpcReply() override
    {
        if (!finished_.exchange(true)) {
            release(ui_, reply_, context_);
        }
    }

    void resolve(std::string answer_json) override { finish(std::move(answer_json), false); }
    void reject(std::string error_json) override { finish(std::move(error_json), true); }

private:
    // Static, with the pointers taken by value, so the posted job never touches this object, which
    // may be gone when it runs.
    static void release(const std::shared_ptr<UiThread>& ui, WebKitScriptMessageReply* reply, JSCContext* context)
    {
        ui->post([reply, context] {
            webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        });
    }

    // The exchange lets only the first of resolve, reject or destruction act: after a resolve, a
    // later reject returns at once.
    void finish(std::string text, bool is_error)
    {
        if (finished_.exchange(true)) {
            return;
        }
        // The job captures copies rather than this and takes over both references, since the reply
        // object may be destroyed before the UI thread runs it.
        ui_->post([reply = reply_, context = context_, text = std::move(text), is_error] {
            if (is_error) {
                // WebKit carries only a message: the page side parses it back.
                webkit_script_message_reply_return_error_message(reply, text.c_str());
            } else {
                // A successful answer reaches the page as a string holding JSON text, not as a
                // parsed value.
                JSCValue* value = jsc_value_new_string(context, text.c_str());
                webkit_script_message_reply_return_value(reply, value);
                g_object_unref(value);
            }
            webkit_script_message_reply_unref(reply);
            g_object_unref(context);
        });
    }

    std::shared_ptr<UiThread> ui_;
    WebKitScriptMessageReply* reply_;
    JSCContext* context_;
    std::atomic<bool> finished_{false};
};

// A string property's text, read through its JSON form: WebKit's direct
// conversions stop with no error at a NUL or at a lone UTF-16 surrogate, so
// "duck_ready\uD800junk" would read as "duck_ready". The JSON form keeps
// both as escapes, and the program's reader takes a lone surrogate as
// U+FFFD, so the whole name is compared.
std::optional<std::string> string_property(JSCValue* object, const char* name)
{
    // The property may be null; its reference is released below whatever its type.
    JSCValue* property = jsc_value_object_get_property(object, name);
    std::optional<std::string> text;
    if (property && jsc_value_is_string(property)) {
        if (char* json_text = jsc_value_to_json(property, 0)) {
            // Anything that does not parse strictly to a JSON string leaves the result empty,
            // which on_call treats as an unreadable message.
            auto parsed = json::parse_json_strict(json_text);
            g_free(json_text);
            if (parsed && parsed->is_string()) {
                text = parsed->get<std::string>();
            }
        }
    }
    if (property) {
        g_object_unref(property);
    }
    return text;
}

constexpr std::string_view listen_command = "bridge:listen";
constexpr std::string_view unlisten_command = "bridge:unlisten";

// Used when no route handler is set: "bridge:listen" goes to the bridge, "save" goes to the
// program, and "fs:read" is refused, since any other name with a colon is refused.
CallRoute default_route(std::string_view, std::string_view command)
{
    if (command == listen_command || command == unlisten_command) {
        return CallRoute::Bridge;
    }
    return command.find(':') == std::string_view::npos ? CallRoute::Program : CallRoute::Refused;
}

} // namespace

// Owned by the bridge's views_ list; its address is the user data of both signal handlers, so it
// must stay put until forget disconnects them.
struct PageBridge::View {
    PageBridge* bridge;
    WebKitWebView* view;
    std::string label;
    WebKitUserContentManager* content;
    gulong message_handler = 0;
    gulong destroy_handler = 0;
    // event -> its listener ids; a page that has none is not woken.
    std::map<std::string, std::set<std::int64_t>, std::less<>> listeners;
    // Ids count up from 1 per view and are never reused, so two views may hand out the same id.
    std::int64_t next_listener = 1;

    void on_call(JSCValue* message, WebKitScriptMessageReply* webkit_reply);
    void answer_own(std::string_view command, const std::string& args_json, IpcReply& reply);
};

void PageBridge::View::on_call(JSCValue* message, WebKitScriptMessageReply* webkit_reply)
{
    // The reply is made before parsing so that even an unreadable message gets an answer.
    auto reply = std::make_shared<WebKitIpcReply>(bridge->ui_, webkit_reply, jsc_value_get_context(message));
    std::optional<std::string> command;
    std::optional<std::string> args;
    if (jsc_value_is_object(message)) {
        command = string_property(message, "command");
        args = string_property(message, "args");
    }
    if (!command || !args) {
        reply->reject(json_string("mensagem da ponte ilegível"));
        return;
    }
    const auto& handlers = bridge->handlers_;
    const std::string name = *command;
    switch (handlers.route ? handlers.route(label, name) : default_route(label, name)) {
    case CallRoute::Bridge:
        // A Bridge route for any other name falls through to refusal, since the bridge answers
        // only its two commands.
        if (name == listen_command || name == unlisten_command) {
            answer_own(name, *args, *reply);
            return;
        }
        [[fallthrough]];
    case CallRoute::Refused:
        reply->reject(json_string("comando não permitido para esta janela: " + name));
        return;
    case CallRoute::Program:
        break;
    }
    // No invoke handler, or one that returns false, counts as an unknown command; the error text
    // comes from the hook when one is set.
    if (!handlers.invoke || !handlers.invoke(IpcCall{name, std::move(*args), reply})) {
        reply->reject(handlers.unknown_command_error ? handlers.unknown_command_error(name)
                                                     : json_string("comando desconhecido: " + name));
    }
}

void PageBridge::View::answer_own(std::string_view command, const std::string& args_json, IpcReply& reply)
{
    // Parsed without exceptions: bad JSON gives a discarded value, which is not an object and so
    // is rejected below.
    const auto args = nlohmann::json::parse(args_json, nullptr, false);
    const bool listen = command == listen_command;
    // listen requires an integer "handler" but never stores it; the id sent back is the view's own
    // counter. unlisten requires an integer "eventId".
    const char* id_key = listen ? "handler" : "eventId";
    if (!args.is_object() || !args.contains("event") || !args["event"].is_string() || !args.contains(id_key) ||
        !args[id_key].is_number_integer()) {
        reply.reject(json_string("argumentos ilegíveis para " + std::string(command)));
        return;
    }
    const auto event = args["event"].get<std::string>();
    if (listen) {
        // The first listen on a view answers "1", the next "2", whatever the event.
        const std::int64_t id = next_listener++;
        listeners[event].insert(id);
        reply.resolve(std::to_string(id));
        return;
    }
    // An unknown event or id is no error and still answers null; an emptied set is erased so
    // deliver skips the view.
    if (const auto found = listeners.find(event); found != listeners.end()) {
        found->second.erase(args[id_key].get<std::int64_t>());
        if (found->second.empty()) {
            listeners.erase(found);
        }
    }
    reply.resolve("null");
}

PageBridge::PageBridge(std::shared_ptr<UiThread> ui) : ui_(std::move(ui)) {}

PageBridge::~PageBridge()
{
    // Each remaining view is forgotten, disconnecting its signals so no callback can reach a freed
    // bridge.
    while (!views_.empty()) {
        forget(views_.front().get());
    }
}

void PageBridge::set_handlers(Handlers handlers) { handlers_ = std::move(handlers); }

void PageBridge::attach(WebKitWebView* view, const std::string& label)
{
    auto state = std::make_unique<View>();
    state->bridge = this;
    state->view = view;
    state->label = label;
    state->content = webkit_web_view_get_user_content_manager(view);
    const std::string name(bridge_handler_name);
    webkit_user_content_manager_register_script_message_handler_with_reply(state->content, name.c_str(), nullptr);
    // Injected into the top frame at document start, so each top-frame load has the bridge before
    // its own scripts run.
    WebKitUserScript* script =
        webkit_user_script_new(bridge_page_script().c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(state->content, script);
    webkit_user_script_unref(script);

    const std::string signal = "script-message-with-reply-received::" + name;
    state->message_handler = g_signal_connect(
        state->content, signal.c_str(),
        G_CALLBACK(+[](WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                       gpointer data) -> gboolean {
            static_cast<View*>(data)->on_call(message, reply);
            // Returning TRUE tells WebKit that this handler has taken charge of the reply.
            return TRUE;
        }),
        state.get());
    // When the view is destroyed its View is removed and freed along with its listeners.
    state->destroy_handler = g_signal_connect(view, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                                                  auto* dying = static_cast<View*>(data);
                                                  dying->bridge->forget(dying);
                                              }),
                                              state.get());
    views_.push_back(std::move(state));
}

void PageBridge::forget(View* view)
{
    // Both handlers are disconnected before removal, because removing the entry frees the View
    // their user data points to.
    g_signal_handler_disconnect(view->content, view->message_handler);
    g_signal_handler_disconnect(view->view, view->destroy_handler);
    views_.remove_if([view](const std::unique_ptr<View>& entry) { return entry.get() == view; });
}

bool PageBridge::emit(std::string_view event, std::string payload_json)
{
    // The event is copied into an owned string because the view it came from may not outlive the
    // post; the result is whether the post was accepted.
    return ui_->post([this, event = std::string(event), payload = std::move(payload_json)] {
        deliver(event, payload);
    });
}

void PageBridge::deliver(const std::string& event, const std::string& payload_json)
{
    std::string script;
    for (const auto& view : views_) {
        const auto found = view->listeners.find(event);
        if (found == view->listeners.end() || found->second.empty()) {
            continue;
        }
        // The script is built lazily and only once, then reused for every listening view; if no
        // view listens, none is built.
        if (script.empty()) {
            script = event_delivery_script(event, payload_json);
        }
        // No callback is given, so results and script errors are not reported back.
        webkit_web_view_evaluate_javascript(view->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
    }
}

} // namespace lumbo::platform::linux_x11
