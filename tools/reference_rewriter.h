#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lumbo::tools {

// Source path under web/ ("assets/sprites.js") → its output key
// ("/assets/sprites-0123abcd.js").
using RenamedFiles = std::map<std::string, std::string, std::less<>>;

struct Rewritten {
    std::string text;
    // References under the document's or module's folder that name no
    // renamed file, as written.
    std::vector<std::string> unresolved;
};

// Rewrites the quoted values of src and href attributes that name a renamed
// file ("/assets/duck.js", "./assets/duck.js" or "assets/duck.js") to its
// absolute key. Other values stay as written.
Rewritten rewrite_document_references(std::string_view document, const RenamedFiles& renamed);

// Rewrites the relative specifiers of static imports, re-exports and dynamic
// imports ("./sprites.js") of a module under assets/ to the renamed file,
// keeping them relative ("./sprites-0123abcd.js").
Rewritten rewrite_module_imports(std::string_view module, std::string_view module_path, const RenamedFiles& renamed);

} // namespace lumbo::tools
