#pragma once

#include "platform/linux/shell_setup.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace lumbo::platform::linux_x11 {

// Serves the page table under the private scheme of `context`: each request
// is looked up afresh by its path; documents carry the policy with their
// script-src. A key that is not in the table fails as not found. `pages`
// must outlive the context.
void serve_pages(WebKitWebContext* context, const PageSource& pages);

} // namespace lumbo::platform::linux_x11
