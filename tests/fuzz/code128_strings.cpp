// Any text through the Code 128 escapes, the status-text lookup and the string and path
// helpers of the library; the export writes into a buffer of exactly the size it promises.
#include "support/FuzzSupport.h"
#include "vazi/commands/Code128Data.h"
#include "vazi/commands/StatusText.h"
#include "vazi/commands/StringHelpers.h"
#include "vazi/exports/Vazi_TVL.h"

#include <cstring>
#include <vector>

using fuzzsupport::InputReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    const int32_t form = in.int32();
    const int mode = in.byte() % 3;
    const std::string text = in.text(), other = in.text();

    // At most strlen(data) + 1 bytes, and nothing at all for empty data.
    std::vector<char> out(text.size() + 1, '\x7F');
    const int32_t n = TVL_GetBC128Data(text.c_str(), out.data(), form);
    FUZZ_CHECK(n >= 0 && static_cast<std::size_t>(n) <= text.size());
    if (!text.empty()) FUZZ_CHECK(out[static_cast<std::size_t>(n)] == '\0');
    if (text.empty()) FUZZ_CHECK(out[0] == '\x7F');
    FUZZ_CHECK(vazi::code128::Bc128EscapesToBytes(text, form != 0).size() <= text.size());

    std::string result;
    FUZZ_CHECK(vazi::code128::Bc128TokensPresent(text, result, form != 0) <= 8);
    FUZZ_CHECK(vazi::code128::Bc128Fnc1Present(text, result, form != 0) <= 2);
    const int converted = vazi::code128::Bc128BracesConvert(text, result, mode == 2 ? 7 : mode);
    FUZZ_CHECK(converted >= 0 && static_cast<std::size_t>(converted) <= result.size());

    (void)vazi::StatusText::All_ZS(text);
    (void)TVL_CONST_All_ZS(text.c_str());

    std::string rest = text;
    const std::string first = vazi::SplitFirstFolder(rest);
    FUZZ_CHECK(first.size() + rest.size() <= text.size());
    (void)vazi::StringBeforeMarker(text, other);
    (void)vazi::StringAfterMarker(text, other);
    std::vector<char> buffer(text.c_str(), text.c_str() + text.size() + 1);
    vazi::TrimRightBlanks(buffer.data());
    FUZZ_CHECK(std::strncmp(buffer.data(), text.c_str(), std::strlen(buffer.data())) == 0);
    FUZZ_CHECK(vazi::LeadingAlnumOr(text, other).size() <= text.size());
    FUZZ_CHECK(vazi::LeadingAlnum(text).size() <= text.size());
    (void)vazi::BytesToText(text.data(), text.size());
    const std::string joined = vazi::FileHelper_JoinPath(text, other);
    (void)vazi::FileHelper_FileNameOf(joined);
    (void)vazi::FileHelper_FolderOf(joined);
    return 0;
}
