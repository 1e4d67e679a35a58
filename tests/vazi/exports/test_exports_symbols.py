#!/usr/bin/env python3
"""The library's C interface as a program that binds it by name sees it.

Checks that every export listed below is in the dynamic symbol table of libVazi_TVL.so under
its plain name, that no C++ (mangled) symbol leaks out, and then binds and calls each one by
name through ctypes.

To add a family: append its rows to EXPORTS. A row is
    (family, name, arguments, expected result)
where each argument is an int (a 32-bit slot), bytes or None (a text in), or OUT (a fresh
result buffer); the expected result is an int, or None to accept any. For a text export the
call also checks that the result equals the length of the text written into the buffer.
A row whose arguments are None is checked in the symbol table only, not called.
"""
import ctypes
import os
import subprocess
import sys

OUT = object()

# Language files of the fixtures that are read without any write (their selections are valid).
LANGUAGE_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
LANG_MAIN = os.path.join(LANGUAGE_DATA, "lang_main.ini").encode()
LANG_FILES = os.path.join(LANGUAGE_DATA, "lang_selection_without_language.ini").encode()

EXPORTS = [
    # ---- versions and constants
    ("versions and constants", "GetTheVersionString", [OUT], 7),
    ("versions and constants", "GetTheVersionDword", [], 60101),
    ("versions and constants", "GetPrinterVersionOLD", [], 6204),
    ("versions and constants", "GetPrinterVersionNEW", [], 64209),
    ("versions and constants", "TVL_CONST_FirstNetworkPrinter_0", [], 1),
    ("versions and constants", "TVL_CONST_LastNetworkPrinter_99", [], 99),
    ("versions and constants", "TVL_CONST_VariableFixedText", [], 0),
    ("versions and constants", "TVL_CONST_VariableUsingLimit", [], 1),
    ("versions and constants", "TVL_CONST_VariableTime24Hour", [], 3),
    ("versions and constants", "TVL_CONST_VariableCounter", [], 4),
    ("versions and constants", "TVL_CONST_VariableDay", [], 5),
    ("versions and constants", "TVL_CONST_VariableYear", [], 6),
    ("versions and constants", "TVL_CONST_VariableMonth", [], 7),
    ("versions and constants", "TVL_CONST_VariableTime12Hour", [], 8),
    # ---- command frame and numbered table
    ("command frame and numbered table", "TVL_CMD_GetStart_ESC_NN_0", [1, 7, OUT], 5),
    ("command frame and numbered table", "TVL_CMD_GetOneCommand", [1, 7, 42, b"LOGO,1234", OUT], 31),
    # ---- single-command builders
    ("single-command builders", "TVL_CMD_GetIprog_ESC_CIPROG", [1, 5, OUT], 0),
    ("single-command builders", "TVL_CMD_GetStatus_ESC_ZS", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetMemory_ESC_ZM", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetVersion_ESC_Z", [0, 0, OUT], 5),
    ("single-command builders", "TVL_CMD_GetActiveFormat_ESC_ZN", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetTotalPrints_ESC_ZT", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetCurrentVariables_ESC_ZI", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetCurrentErrors_ESC_ZZ", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetDeleteErrors_ESC_DZ", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetClearError_ESC_DZ", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetQuantity_ESC_ZQ", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetGroupInformation_ESC_Z9", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetGroupInformation_ESC_ZH", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetRequestFonts_ESC_ZA", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetRequestFormats_ESC_ZF", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetLoadAFont_ESC_A", [0, 0, OUT], 3),
    ("single-command builders", "TVL_CMD_GetEndOfFormat_ESC_K", [0, 0, OUT], 5),
    ("single-command builders", "TVL_CMD_GetPausePrinting_ESC_CC", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetDeleteGraphics_ESC_DV", [0, 0, OUT], 6),
    ("single-command builders", "TVL_CMD_GetRibbonLeft_ESC_SYS_RLEFT", [0, 0, OUT], 14),
    ("single-command builders", "TVL_CMD_GetRibbonTotal_ESC_SYS_REEL", [0, 0, OUT], 13),
    ("single-command builders", "TVL_CMD_GetPrintsPerMinute_ESC_SYS_PPM", [0, 0, OUT], 12),
    ("single-command builders", "TVL_CMD_GetSelectActiveFormat_ESC_S", [0, 0, b"FMT", OUT], 20),
    ("single-command builders", "TVL_CMD_GetFormat_ESC_F", [0, 0, None, OUT], 20),
    ("single-command builders", "TVL_CMD_GetDeleteAGraphic_ESC_DV", [0, 0, b"LOGO", OUT], 10),
    ("single-command builders", "TVL_CMD_GetDeleteAFont_ESC_DA", [0, 0, b"ARIAL", OUT], 11),
    ("single-command builders", "TVL_CMD_GetDeleteAFormat_ESC_DF", [0, 0, b"", OUT], 6),
    ("single-command builders", "TVL_CMD_GetSpeed_ESC_P_SPEED", [0, 0, 1505, OUT], 19),
    ("single-command builders", "TVL_CMD_GetBurnAB_ESC_P_BURN1", [0, 0, 5, OUT], 17),
    ("single-command builders", "TVL_CMD_GetBurnAB_ESC_P_BURN2", [0, 0, 250, OUT], 19),
    ("single-command builders", "TVL_CMD_GetPressure_ESC_P_PRESSURE", [0, 0, 5, OUT], 16),
    ("single-command builders", "TVL_CMD_GetHomeOffset_ESC_P_HOMOFF", [0, 0, 1234, OUT], 19),
    ("single-command builders", "TVL_CMD_GetPeelHeight_ESC_P_PEEL", [0, 0, 1234, OUT], 19),
    ("single-command builders", "TVL_CMD_GetQuantity_ESC_Q", [0, 0, -5, OUT], 12),
    ("single-command builders", "TVL_CMD_GetLineBox_ESC_L", [0, 0, -5, 5, -1234, 0, 1, 2, OUT], 30),
    ("single-command builders", "TVL_CMD_GetDownloadAFont_ESC_DA", [0, 0, b"ARIAL", 0, 158548, OUT], 24),
    ("single-command builders", "TVL_CMD_GetSetDate_ESC_SYS_DATE", [0, 0, 1, 2, 2003, OUT], 21),
    ("single-command builders", "TVL_CMD_GetSetTime_ESC_SYS_TIME", [0, 0, 9, 5, OUT], 17),
    ("single-command builders", "TVL_CMD_GetRequestOrSendSystemVariables", [0, 0, 0, b"SYSPPM", b"30", OUT], 14),
    # ---- status text
    ("status text", "TVL_CONST_All_ZS", [b"Loading image"], 6109),
    ("status text", "TVL_CONST_MsgError_ZS", [], 6117),
    # ---- language file
    ("language file", "TVL_Language_GetCurrentFileLanguage", [LANG_FILES, OUT], 10),
    ("language file", "TVL_Language_GetCurrentLanguageSection", [LANG_MAIN, OUT], 7),
    ("language file", "TVL_Language_GetStringInLanguage", [LANG_MAIN, b"English", b"1000", OUT], 5),
    ("language file", "TVL_Language_GetAllLanguageSection", [LANG_MAIN, OUT], 16),
    ("language file", "TVL_Language_SetLanguageSection", [LANG_MAIN, b"Nowhere"], None),
    # ---- file and conversion (calls that would show a box or count slots are checked by name only)
    ("file and conversion", "TVL_SetUserInterfaceCallbacks", None, None),
    ("file and conversion", "BMP_TO_TVLCommandFile", None, None),
    ("file and conversion", "TVL_DeleteGlobalGraphicsFile", None, None),
    ("file and conversion", "TVL_GetNetworkNames", None, None),
    ("file and conversion", "TVL_GetSeparatedStrings", [OUT], 4),
    ("file and conversion", "TVL_GetBC128Data", [b"@A12@1", OUT, 1], 4),
    # ---- one-string requests (the PATH request answers whatever the user's win.ini holds)
    ("one-string requests", "TVL_GetOneString", [ord("("), b"", OUT], None),
    # ---- preview (a format file that does not exist draws nothing: 1062; null outputs are skipped)
    ("preview", "TVL_GetPreviewFromFormat_XY",
     [b"/nonexistent/TVL.TMP", b"/nonexistent/TVL.TMP.Bmp", 1, None, None, None, None, None, None], 1062),
    ("preview", "TVL_GetPreviewFromFormat", [b"/nonexistent/TVL.TMP", b"/nonexistent/TVL.TMP.Bmp", 1], 1062),
    ("preview", "PrinterEmuStart", [], None),
    ("preview", "PrinterEmuStop", [], None),
    ("preview", "VariableTablesClear", [], None),
    ("preview", "SetPrinterClock", None, None),
    ("preview", "LastDrawnRect", None, None),
]

# Exact bytes of a few results, beyond their lengths.
EXPECTED_TEXT = {
    "GetTheVersionString": b"6.01.01",
    "TVL_CMD_GetStart_ESC_NN_0": b"\x1b07,0",
    "TVL_CMD_GetOneCommand": b"\x1b07,0HLOGO" + b" " * 11 + b"9001234\r\n\x1b",
    "TVL_CMD_GetSpeed_ESC_P_SPEED": b"\x1b0PSPEED     0150\r\n",
    "TVL_CMD_GetLineBox_ESC_L": b"\x1b0L-0050005-1234000000010002\r\n",
    "TVL_CMD_GetRequestOrSendSystemVariables": b"\x1b0XSYSPPM 30\r\n",
    "TVL_CMD_GetDownloadAFont_ESC_DA": b"\x1b0AARIAL     00158548\r\n\x1b",
    "TVL_Language_GetCurrentFileLanguage": b"Texts3.ini",
    "TVL_Language_GetCurrentLanguageSection": b"Deutsch",
    "TVL_Language_GetStringInLanguage": b"Hello",
    "TVL_Language_GetAllLanguageSection": b"English,Deutsch,",
    "TVL_GetSeparatedStrings": b"($\xa3)",
    "TVL_GetBC128Data": b"\x8d12\x7f",
}

BUFFER_SIZE = 200000


def main():
    if os.environ.get("BREVIK_SANITIZE", "").upper() == "ON":
        print("skipped: a sanitizer build of the library cannot be loaded into python")
        return 77
    library = os.path.join(os.environ["BREVIK_BIN_DIR"], "libVazi_TVL.so")
    failures = []

    listing = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True,
                             text=True).stdout
    symbols = set()
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) >= 3:
            symbols.add(parts[2].split("@")[0])
    mangled = sorted(s for s in symbols if s.startswith("_Z"))
    if mangled:
        failures.append("C++ symbols exported: " + ", ".join(mangled[:10]))
    for family, name, _, _ in EXPORTS:
        if name not in symbols:
            failures.append("%s: %s is not exported under its plain name" % (family, name))

    lib = ctypes.CDLL(library)
    for family, name, arguments, expected in EXPORTS:
        if arguments is None or name not in symbols:
            continue
        function = getattr(lib, name)
        function.restype = ctypes.c_int32
        argtypes, values, buffer = [], [], None
        for a in arguments:
            if a is OUT:
                buffer = ctypes.create_string_buffer(b"\xa5" * BUFFER_SIZE, BUFFER_SIZE)
                argtypes.append(ctypes.POINTER(ctypes.c_char))
                values.append(buffer)
            elif a is None or isinstance(a, bytes):
                argtypes.append(ctypes.c_char_p)
                values.append(a)
            else:
                argtypes.append(ctypes.c_int32)
                values.append(a)
        function.argtypes = argtypes
        result = function(*values)
        if expected is not None and result != expected:
            failures.append("%s: %s returned %d, expected %d" % (family, name, result, expected))
        if buffer is not None and result > 0:
            written = buffer.raw[:buffer.raw.index(b"\x00")] if b"\x00" in buffer.raw else None
            if written is None or len(written) != result:
                failures.append("%s: %s returned %d but wrote %r" % (family, name, result, written))
            elif name in EXPECTED_TEXT and written != EXPECTED_TEXT[name]:
                failures.append("%s: %s wrote %r, expected %r" % (family, name, written, EXPECTED_TEXT[name]))
            elif buffer.raw[result + 1:] != b"\xa5" * (BUFFER_SIZE - result - 1):
                failures.append("%s: %s wrote past its NUL" % (family, name))
        if buffer is not None and result == 0 and buffer.raw != b"\xa5" * BUFFER_SIZE:
            failures.append("%s: %s refused but wrote into the buffer" % (family, name))

    for failure in failures:
        print("FAIL", failure)
    print("%d exports checked, %d failures" % (len(EXPORTS), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
