// Any bytes as a printer reply, through every reply parser: each ends, keeps its promises on
// what it lists, and a second record parsing the same reply ends the same.
#include "app/link/ClassTVLCommandCommon.h"
#include "support/FuzzSupport.h"

#include <string>

namespace {

void groupInformation(const std::string& reply) {
    for (int16_t save : {0, 1}) {
        ClassTVLCommandCommon record;
        const bool ok = record.GetCollectionAll(reply, 0, save);
        if (ok && save) FUZZ_CHECK(record.cVarNames.Count() * 3 <= static_cast<int32_t>(reply.size()));
        std::size_t position = 1;
        std::string error;
        int errors = 0;
        while (record.GetNextError(position, error)) {
            FUZZ_CHECK(!error.empty());
            FUZZ_CHECK(record.stAllErrors.find(error) != std::string::npos);
            FUZZ_CHECK(++errors <= static_cast<int>(reply.size()));
        }
        if (!record.stAllErrors.empty()) FUZZ_CHECK(record.stCurrentFormat.empty());

        ClassTVLCommandCommon again;
        again.stModel = "stale";
        FUZZ_CHECK(again.GetCollectionAll(reply, 0, save) == ok);
        if (record.stModel != "" || again.stModel != "stale")
            FUZZ_CHECK(again.stModel == record.stModel && again.stStatus == record.stStatus &&
                       again.stAllErrors == record.stAllErrors && again.lRibbonLeft == record.lRibbonLeft);
    }
}

void objectList(const std::string& reply) {
    ClassTVLCommandCommon record;
    std::string text = reply;
    FUZZ_CHECK(record.GetCollectionAll_ZH(text));
    FUZZ_CHECK(text.find('"') == std::string::npos);
    FUZZ_CHECK(text.find("\r\n") == std::string::npos);
    for (int32_t i = 1; i <= record.cVarNames.Count(); ++i) {
        const ClassVariable& v = record.cVarNames.Item(i);
        FUZZ_CHECK(v.Value.size() == 1 && v.Value[0] >= '0' && v.Value[0] <= '9');
        FUZZ_CHECK(v.Name.find('\n') == std::string::npos);
    }
    std::string name;
    const int16_t type = ClassTVLCommandCommon::CheckALine_ZH(reply, name);
    FUZZ_CHECK(type >= -1 && type <= 9);
    FUZZ_CHECK(type >= 0 ? name.size() + 1 == reply.size() : name.empty());
}

void nameLists(const std::string& reply) {
    for (const char* request : {"Esc_ZF.Req", "Esc_ZA.Req", "Esc_ZV.Req", "Esc_ZX.Req"}) {
        ClassTVLCommandCommon record;
        FUZZ_CHECK(record.GetCollectionAll_OLD_ESC_Zxx(reply, request));
        for (int32_t i = 1; i <= record.cVarNames.Count(); ++i) {
            FUZZ_CHECK(record.cVarNames.Item(i).Name != "OK");
            FUZZ_CHECK(record.cVarNames.Item(i).Name.find('\n') == std::string::npos);
        }
    }
}

void variableDumps(const std::string& reply) {
    for (int16_t system : {0, -1}) {
        ClassTVLCommandCommon record;
        std::string text = reply;
        FUZZ_CHECK(record.GetCollectionAllVariables(text, system));
        FUZZ_CHECK(text.find("\r\n") == std::string::npos);
        for (int32_t i = 1; i <= record.cVarNames.Count(); ++i) {
            const ClassVariable& v = record.cVarNames.Item(i);
            FUZZ_CHECK(v.Name.find(' ') == std::string::npos);
            FUZZ_CHECK(v.Value.find('\n') == std::string::npos);
            // The value of the first line of that name (a value may itself be "-1").
            (void)ClassTVLCommandCommon::GetValueInCommandLine_ZX(text, v.Name);
        }
        (void)record.GetValueInCommandLine_ZX_AndStore(text, "SPEED");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    groupInformation(reply);
    objectList(reply);
    nameLists(reply);
    variableDumps(reply);
    return 0;
}
