#include "lib/app.h"
#include "webview/embedded_assets.h"

namespace lumbo {

// Kept apart from the program's parts: only the program links the backend
// and the embedded pages this names.
void run_app() { run_app_with(build_embedded_webview_config, platform::build_app_shell, program_setup_parts()); }

} // namespace lumbo
