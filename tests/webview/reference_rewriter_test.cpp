/*
 * Tests the two rewriters that swap references to renamed files. One handles src and href
 * attributes in pages, the other relative import specifiers in modules. Both take a RenamedFiles
 * map from a source path to its served key. Both return the rewritten text and list in unresolved
 * the references they could not match.
 */
#include "reference_rewriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lumbo::tools {
namespace {

// Keys are source paths without a leading slash; values are the served keys, which have one.
const RenamedFiles renamed = {
    {"assets/duck.js", "/assets/duck-0123abcd.js"},
    {"assets/sprites.js", "/assets/sprites-89abcdef.js"},
};

TEST(DocumentReferences, RewritesSrcAndHrefNamingARenamedFile)
{
    struct Case {
        const char* written;
        const char* expected;
    };
    // '/assets/…', './assets/…' and 'assets/…' all resolve to the same source, and the quote style
    // is kept. Attribute names match in any case, even with spaces around '='. An other-host URL,
    // data-src, text outside a tag and a query string are left alone.
    const Case cases[] = {
        {R"(<script type="module" src="/assets/duck.js"></script>)",
         R"(<script type="module" src="/assets/duck-0123abcd.js"></script>)"},
        {R"(<script src='./assets/duck.js'></script>)", R"(<script src='/assets/duck-0123abcd.js'></script>)"},
        {R"(<link rel="modulepreload" HREF = "assets/sprites.js">)",
         R"(<link rel="modulepreload" HREF = "/assets/sprites-89abcdef.js">)"},
        {R"(<a href="https://example.org/assets/duck.js">x</a>)", R"(<a href="https://example.org/assets/duck.js">x</a>)"},
        {R"(<img data-src="/assets/duck.js">)", R"(<img data-src="/assets/duck.js">)"},
        {R"(<p>src="/assets/duck.js" in prose</p>)", R"(<p>src="/assets/duck.js" in prose</p>)"},
        {R"(<script src="/assets/duck.js?v=1"></script>)", R"(<script src="/assets/duck.js?v=1"></script>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(rewrite_document_references(c.written, renamed).text, c.expected);
    }
}

TEST(DocumentReferences, ReportsAssetsThatAreNotThere)
{
    // Only the missing /assets/ stylesheet is reported; logo.png is not.
    const auto result = rewrite_document_references(R"(<link href="/assets/missing.css"><img src="logo.png">)", renamed);
    EXPECT_THAT(result.unresolved, ::testing::ElementsAre("/assets/missing.css"));
}

TEST(ModuleImports, RewritesRelativeImportSpecifiersOnly)
{
    struct Case {
        const char* written;
        const char* expected;
    };
    // Specifiers resolve against the importing file's folder, so '../assets/sprites.js' from
    // assets/duck.js names assets/sprites.js and becomes './' plus its new name. Static,
    // re-export, side-effect and dynamic imports are rewritten. A plain string, a string passed to
    // a call, a call merely ending in 'import', and a bare specifier are not.
    const Case cases[] = {
        {"import { a } from './sprites.js';", "import { a } from './sprites-89abcdef.js';"},
        {"import {\n  a,\n} from \"./sprites.js\";", "import {\n  a,\n} from \"./sprites-89abcdef.js\";"},
        {"export * from './sprites.js';", "export * from './sprites-89abcdef.js';"},
        {"import './sprites.js';", "import './sprites-89abcdef.js';"},
        {"const m = await import( './sprites.js' );", "const m = await import( './sprites-89abcdef.js' );"},
        {"import x from '../assets/sprites.js';", "import x from './sprites-89abcdef.js';"},
        {"const name = './sprites.js';", "const name = './sprites.js';"},
        {"console.log('from', './sprites.js');", "console.log('from', './sprites.js');"},
        {"reimport('./sprites.js');", "reimport('./sprites.js');"},
        {"import x from 'sprites.js';", "import x from 'sprites.js';"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(rewrite_module_imports(c.written, "assets/duck.js", renamed).text, c.expected);
    }
}

TEST(ModuleImports, ReportsRelativeImportsOfUnknownFiles)
{
    const auto result = rewrite_module_imports("import a from './recorder.js';\nimport b from '../../x.js';\n",
                                               "assets/settings.js", renamed);
    // Unknown relative imports are listed as written, in order, and the text is left unchanged.
    EXPECT_THAT(result.unresolved, ::testing::ElementsAre("./recorder.js", "../../x.js"));
    EXPECT_EQ(result.text, "import a from './recorder.js';\nimport b from '../../x.js';\n");
}

} // namespace
} // namespace lumbo::tools
