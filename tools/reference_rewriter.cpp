/*
 * Rewrites references to renamed files in HTML documents and JavaScript modules by scanning the
 * raw text, without parsing it. Both public functions walk the text once, copy the unchanged span
 * since the last splice, insert each replacement and collect the references they cannot map. The
 * document pass looks for src and href attributes preceded by white space and reads their quoted
 * values. The module pass looks at every quoted string, keeps only relative ones that follow from,
 * import or import(, and resolves them against the module's folder with join_relative before
 * looking them up.
 */
#include "reference_rewriter.h"

#include <cctype>
#include <optional>

namespace lumbo::tools {

namespace {

bool is_identifier_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The quoted text starting at `open` (a quote character), without its
// quotes; none when the quote is not closed on the same line.
std::optional<std::string_view> quoted_at(std::string_view text, std::size_t open)
{
    const char quote = text[open];
    for (std::size_t at = open + 1; at < text.size(); ++at) {
        if (text[at] == quote) {
            return text.substr(open + 1, at - open - 1);
        }
        // A line break ends the search, so an unclosed quote cannot swallow the rest of the text.
        if (text[at] == '\n') {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Joins a relative reference to a folder ("assets/" + "./x.js"), resolving
// "." and ".." segments; none when it climbs above the root.
std::optional<std::string> join_relative(std::string_view folder, std::string_view reference)
{
    // Folder "assets/" with "./x.js" pushes assets, skips ".", pushes x.js and gives
    // "assets/x.js"; "../../y.js" from "assets/" pops assets, then has nothing left to pop and
    // fails.
    std::vector<std::string> segments;
    auto push_path = [&segments](std::string_view path) {
        while (!path.empty()) {
            const auto slash = path.find('/');
            const auto segment = path.substr(0, slash);
            if (segment == "..") {
                if (segments.empty()) {
                    return false;
                }
                segments.pop_back();
            } else if (!segment.empty() && segment != ".") {
                segments.emplace_back(segment);
            }
            if (slash == std::string_view::npos) {
                break;
            }
            path.remove_prefix(slash + 1);
        }
        return true;
    };
    if (!push_path(folder) || !push_path(reference)) {
        return std::nullopt;
    }
    std::string joined;
    for (const auto& segment : segments) {
        // The joined path has no leading slash, matching the source paths used as RenamedFiles
        // keys.
        joined += joined.empty() ? "" : "/";
        joined += segment;
    }
    return joined;
}

std::string_view folder_of(std::string_view path)
{
    const auto slash = path.rfind('/');
    // The trailing slash is kept: "assets/duck.js" gives "assets/", and a path without a slash
    // gives an empty folder.
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

// Case-insensitive: does an attribute named `name` start at `at`?
bool attribute_name_at(std::string_view text, std::size_t at, std::string_view name)
{
    // Requiring white space before the name means "data-src" does not match; the length check
    // keeps the loop inside the text. Only the text side is lowered, so name must be given in
    // lower case.
    if (at == 0 || !is_space(text[at - 1]) || text.size() - at < name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != name[i]) {
            return false;
        }
    }
    return true;
}

// The word that ends just before `end` (after skipping white space back).
std::string_view word_before(std::string_view text, std::size_t end)
{
    while (end > 0 && is_space(text[end - 1])) {
        --end;
    }
    std::size_t start = end;
    while (start > 0 && is_identifier_char(text[start - 1])) {
        --start;
    }
    return text.substr(start, end - start);
}

// True when the string literal opening at `open` is a module specifier:
// after "from", after "import", or inside "import(".
bool is_import_specifier(std::string_view text, std::size_t open)
{
    std::size_t end = open;
    while (end > 0 && is_space(text[end - 1])) {
        --end;
    }
    // For "import (" the word before the parenthesis must be import, so a call such as
    // load("./x.js") is passed over.
    if (end > 0 && text[end - 1] == '(') {
        return word_before(text, end - 1) == "import";
    }
    const auto word = word_before(text, end);
    // Covers import x from "./a.js", export { y } from "./b.js" and a bare import "./c.js".
    return word == "from" || word == "import";
}

} // namespace

Rewritten rewrite_document_references(std::string_view document, const RenamedFiles& renamed)
{
    Rewritten result;
    std::size_t copied = 0;
    for (std::size_t at = 0; at < document.size(); ++at) {
        std::size_t name_length = 0;
        if (attribute_name_at(document, at, "src")) {
            name_length = 3;
        } else if (attribute_name_at(document, at, "href")) {
            name_length = 4;
        } else {
            continue;
        }
        std::size_t cursor = at + name_length;
        while (cursor < document.size() && is_space(document[cursor])) {
            ++cursor;
        }
        if (cursor >= document.size() || document[cursor] != '=') {
            continue;
        }
        ++cursor;
        while (cursor < document.size() && is_space(document[cursor])) {
            ++cursor;
        }
        if (cursor >= document.size() || (document[cursor] != '"' && document[cursor] != '\'')) {
            continue;
        }
        const auto value = quoted_at(document, cursor);
        if (!value) {
            continue;
        }
        auto path = *value;
        // One leading "./" or "/" is dropped so all three spellings meet the same key:
        // "/assets/duck.js" becomes "assets/duck.js".
        if (path.starts_with("./")) {
            path.remove_prefix(2);
        } else if (path.starts_with("/")) {
            path.remove_prefix(1);
        }
        const std::size_t value_start = cursor + 1;
        if (const auto found = renamed.find(path); found != renamed.end()) {
            // Copies everything since the last splice up to and including the opening quote, then
            // the new key; moving copied past the old value leaves the closing quote for the next
            // copy.
            result.text.append(document.substr(copied, value_start - copied));
            result.text += found->second;
            copied = value_start + value->size();
        } else if (path.starts_with("assets/")) {
            result.unresolved.emplace_back(*value);
        }
        // Resumes after the value so its contents are not scanned for attributes; the loop's
        // increment then passes the closing quote.
        at = value_start + value->size();
    }
    result.text.append(document.substr(copied));
    return result;
}

Rewritten rewrite_module_imports(std::string_view module, std::string_view module_path, const RenamedFiles& renamed)
{
    Rewritten result;
    const auto folder = folder_of(module_path);
    std::size_t copied = 0;
    for (std::size_t at = 0; at < module.size(); ++at) {
        if (module[at] != '"' && module[at] != '\'') {
            continue;
        }
        const auto specifier = quoted_at(module, at);
        if (!specifier) {
            continue;
        }
        const bool relative = specifier->starts_with("./") || specifier->starts_with("../");
        // Strings that are not relative imports are skipped whole, so a quote inside them never
        // opens a new literal.
        if (!relative || !is_import_specifier(module, at)) {
            at += specifier->size() + 1;
            continue;
        }
        const auto target = join_relative(folder, *specifier);
        // A specifier that climbs above the root has no target and is reported as unresolved, like
        // one with no renamed file.
        const auto found = target ? renamed.find(*target) : renamed.end();
        if (found == renamed.end()) {
            result.unresolved.emplace_back(*specifier);
        } else {
            // Keep the import relative when the renamed file sits in the
            // module's own folder, as every page module does.
            std::string_view key = found->second;
            std::string replacement(key);
            // Folder "assets/" and key "/assets/sprites-0123abcd.js": the rest after the folder
            // has no slash, so the import becomes "./sprites-0123abcd.js"; a key in any other
            // folder stays absolute.
            if (key.starts_with("/") && key.substr(1).starts_with(folder) &&
                key.substr(1 + folder.size()).find('/') == std::string_view::npos) {
                replacement = "./" + std::string(key.substr(1 + folder.size()));
            }
            // at + 1 includes the opening quote in the copied span.
            result.text.append(module.substr(copied, at + 1 - copied));
            result.text += replacement;
            copied = at + 1 + specifier->size();
        }
        // Skips the literal and, with the loop's increment, its closing quote.
        at += specifier->size() + 1;
    }
    result.text.append(module.substr(copied));
    return result;
}

} // namespace lumbo::tools
