// The C interface of libVazi_TVL.so, shared by the library and the main program.
//
// Conventions of every export:
//  - plain C names, no C++ symbol is exported;
//  - integer arguments are 32-bit slots; where a value is documented as 16-bit only the
//    low half of the slot is read, and 16-bit results come back in the low half of the result
//    (lengths as unsigned values, result codes and message numbers as they stand);
//  - texts in are NUL-terminated byte strings (Windows-1252, Windows-1250 for Polish);
//  - a text result is copied with its NUL into a buffer the caller owns; the caller does not
//    pass its size, so every text export documents below the most it can ever write
//    (bytes, NUL included). Callers size their buffers from these figures.
#pragma once

#include <stdint.h>

#if defined(VAZI_TVL_BUILDING)
#define VAZI_API __attribute__((visibility("default")))
#else
#define VAZI_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Versions and constants ------------------------------------------------------------ */

#define VAZI_MAX_VERSION_STRING 8
VAZI_API int32_t GetTheVersionString(char* out);
VAZI_API int32_t GetTheVersionDword(void);
VAZI_API int32_t GetPrinterVersionOLD(void);
VAZI_API int32_t GetPrinterVersionNEW(void);
VAZI_API int32_t TVL_CONST_FirstNetworkPrinter_0(void);
VAZI_API int32_t TVL_CONST_LastNetworkPrinter_99(void);
VAZI_API int32_t TVL_CONST_VariableFixedText(void);
VAZI_API int32_t TVL_CONST_VariableUsingLimit(void);
VAZI_API int32_t TVL_CONST_VariableTime24Hour(void);
VAZI_API int32_t TVL_CONST_VariableCounter(void);
VAZI_API int32_t TVL_CONST_VariableDay(void);
VAZI_API int32_t TVL_CONST_VariableYear(void);
VAZI_API int32_t TVL_CONST_VariableMonth(void);
VAZI_API int32_t TVL_CONST_VariableTime12Hour(void);

/* ---- Command frame, numbered table and single-command builders ------------------------- */
/* flag / number: the network flag and network number (16-bit each). */

/* BEGIN command builders */
/* Every builder writes its command and a NUL into `out` and returns the command's length
 * (bytes before the NUL). The figure after each declaration is the most it can ever write,
 * NUL included; a buffer of VAZI_MAX_COMMAND bytes holds the result of any of them.
 *
 * Free texts are cut to keep those figures: the parameter of TVL_CMD_GetOneCommand and the
 * name of the DV/DA/DF delete builders are cut to their first VAZI_MAX_COMMAND_TEXT bytes;
 * for TVL_CMD_GetRequestOrSendSystemVariables the variable name is cut to its first
 * VAZI_MAX_COMMAND_TEXT bytes and the value to what is left of that figure after the name.
 * Names written in a fixed field (15 or 10 bytes) are cut by the field itself.
 * TVL_CMD_GetOneCommand with a command number whose low byte is 0 writes only the NUL and
 * returns 0. TVL_CMD_GetIprog_ESC_CIPROG with a non-zero flag, and
 * TVL_CMD_GetDownloadAFont_ESC_DA with a height above 99, return 0 and leave `out` untouched. */
#define VAZI_MAX_COMMAND 1024
#define VAZI_MAX_COMMAND_TEXT 1000
#define VAZI_MAX_FRAME 6
VAZI_API int32_t TVL_CMD_GetStart_ESC_NN_0(int32_t flag, int32_t number, char* out);             /* 6 */
VAZI_API int32_t TVL_CMD_GetOneCommand(int32_t flag, int32_t number, int32_t command, const char* parameter,
                                       char* out);                                                /* 1024 */
VAZI_API int32_t TVL_CMD_GetIprog_ESC_CIPROG(int32_t flag, int32_t number, char* out);           /* 11 */
VAZI_API int32_t TVL_CMD_GetStatus_ESC_ZS(int32_t flag, int32_t number, char* out);              /* 10 */
VAZI_API int32_t TVL_CMD_GetMemory_ESC_ZM(int32_t flag, int32_t number, char* out);              /* 10 */
VAZI_API int32_t TVL_CMD_GetVersion_ESC_Z(int32_t flag, int32_t number, char* out);              /* 9 */
VAZI_API int32_t TVL_CMD_GetActiveFormat_ESC_ZN(int32_t flag, int32_t number, char* out);        /* 10 */
VAZI_API int32_t TVL_CMD_GetTotalPrints_ESC_ZT(int32_t flag, int32_t number, char* out);         /* 10 */
VAZI_API int32_t TVL_CMD_GetCurrentVariables_ESC_ZI(int32_t flag, int32_t number, char* out);    /* 10 */
VAZI_API int32_t TVL_CMD_GetCurrentErrors_ESC_ZZ(int32_t flag, int32_t number, char* out);       /* 10 */
VAZI_API int32_t TVL_CMD_GetDeleteErrors_ESC_DZ(int32_t flag, int32_t number, char* out);        /* 10 */
VAZI_API int32_t TVL_CMD_GetClearError_ESC_DZ(int32_t flag, int32_t number, char* out);          /* 10 */
VAZI_API int32_t TVL_CMD_GetQuantity_ESC_ZQ(int32_t flag, int32_t number, char* out);            /* 10 */
VAZI_API int32_t TVL_CMD_GetGroupInformation_ESC_Z9(int32_t flag, int32_t number, char* out);    /* 10 */
VAZI_API int32_t TVL_CMD_GetGroupInformation_ESC_ZH(int32_t flag, int32_t number, char* out);    /* 10 */
VAZI_API int32_t TVL_CMD_GetRequestFonts_ESC_ZA(int32_t flag, int32_t number, char* out);        /* 10 */
VAZI_API int32_t TVL_CMD_GetRequestFormats_ESC_ZF(int32_t flag, int32_t number, char* out);      /* 10 */
VAZI_API int32_t TVL_CMD_GetLoadAFont_ESC_A(int32_t flag, int32_t number, char* out);            /* 7 */
VAZI_API int32_t TVL_CMD_GetEndOfFormat_ESC_K(int32_t flag, int32_t number, char* out);          /* 9 */
VAZI_API int32_t TVL_CMD_GetPausePrinting_ESC_CC(int32_t flag, int32_t number, char* out);       /* 10 */
VAZI_API int32_t TVL_CMD_GetDeleteGraphics_ESC_DV(int32_t flag, int32_t number, char* out);      /* 10 */
VAZI_API int32_t TVL_CMD_GetRibbonLeft_ESC_SYS_RLEFT(int32_t flag, int32_t number, char* out);   /* 18 */
VAZI_API int32_t TVL_CMD_GetRibbonTotal_ESC_SYS_REEL(int32_t flag, int32_t number, char* out);   /* 17 */
VAZI_API int32_t TVL_CMD_GetPrintsPerMinute_ESC_SYS_PPM(int32_t flag, int32_t number, char* out); /* 16 */
VAZI_API int32_t TVL_CMD_GetSelectActiveFormat_ESC_S(int32_t flag, int32_t number, const char* format,
                                                     char* out);                                  /* 24 */
VAZI_API int32_t TVL_CMD_GetFormat_ESC_F(int32_t flag, int32_t number, const char* format, char* out); /* 24 */
VAZI_API int32_t TVL_CMD_GetDeleteAGraphic_ESC_DV(int32_t flag, int32_t number, const char* name,
                                                  char* out);                                     /* 1010 */
VAZI_API int32_t TVL_CMD_GetDeleteAFont_ESC_DA(int32_t flag, int32_t number, const char* name,
                                               char* out);                                        /* 1010 */
VAZI_API int32_t TVL_CMD_GetDeleteAFormat_ESC_DF(int32_t flag, int32_t number, const char* name,
                                                 char* out);                                      /* 1010 */
VAZI_API int32_t TVL_CMD_GetSpeed_ESC_P_SPEED(int32_t flag, int32_t number, int32_t value, char* out);   /* 24 */
VAZI_API int32_t TVL_CMD_GetBurnAB_ESC_P_BURN1(int32_t flag, int32_t number, int32_t value, char* out);  /* 25 */
VAZI_API int32_t TVL_CMD_GetBurnAB_ESC_P_BURN2(int32_t flag, int32_t number, int32_t value, char* out);  /* 25 */
VAZI_API int32_t TVL_CMD_GetPressure_ESC_P_PRESSURE(int32_t flag, int32_t number, int32_t value,
                                                    char* out);                                   /* 24 */
VAZI_API int32_t TVL_CMD_GetHomeOffset_ESC_P_HOMOFF(int32_t flag, int32_t number, int32_t value,
                                                    char* out);                                   /* 24 */
VAZI_API int32_t TVL_CMD_GetPeelHeight_ESC_P_PEEL(int32_t flag, int32_t number, int32_t value, char* out); /* 24 */
VAZI_API int32_t TVL_CMD_GetQuantity_ESC_Q(int32_t flag, int32_t number, int32_t quantity, char* out);    /* 20 */
VAZI_API int32_t TVL_CMD_GetLineBox_ESC_L(int32_t flag, int32_t number, int32_t v1, int32_t v2, int32_t v3,
                                          int32_t v4, int32_t v5, int32_t v6, char* out);        /* 45 */
VAZI_API int32_t TVL_CMD_GetDownloadAFont_ESC_DA(int32_t flag, int32_t number, const char* fontName,
                                                 int32_t height, int32_t size, char* out);       /* 33 */
VAZI_API int32_t TVL_CMD_GetSetDate_ESC_SYS_DATE(int32_t flag, int32_t number, int32_t v1, int32_t v2,
                                                 int32_t v3, char* out);                          /* 32 */
VAZI_API int32_t TVL_CMD_GetSetTime_ESC_SYS_TIME(int32_t flag, int32_t number, int32_t v1, int32_t v2,
                                                 char* out);                                      /* 27 */
VAZI_API int32_t TVL_CMD_GetRequestOrSendSystemVariables(int32_t flag, int32_t number, int32_t request,
                                                         const char* variable, const char* value,
                                                         char* out);                              /* 1010 */
/* END command builders */

/* ---- Status text to message number ----------------------------------------------------- */
VAZI_API int32_t TVL_CONST_All_ZS(const char* statusText);
VAZI_API int32_t TVL_CONST_MsgError_ZS(void);

/* BEGIN file and conversion exports */
/* ---- Boxes and folder browser of the library ------------------------------------------- */
/* The library owns no window. The host program registers the functions that show its boxes:
 *  - box: caption, text (lines separated by CR LF), box type (0 OK, 3 Yes/No/Cancel);
 *    answers 1 OK, 6 Yes, 7 No, 2 Cancel, 0 when the box could not be shown (taken as No);
 *  - browser: title, folder to preselect (empty: none), buffer for the chosen folder and its
 *    size in bytes; writes the folder NUL-terminated and answers 1, or answers 0 (cancelled).
 * Null removes a function. Without a box function a box is written as one line to standard
 * error and takes its default answer (OK, or No for a question); without a browser function
 * the browser counts as cancelled. */
typedef int32_t (*VaziMessageBoxCallback)(const char* caption, const char* text, int32_t boxType, void* context);
typedef int32_t (*VaziFolderBrowserCallback)(const char* title, const char* startFolder, char* chosen,
                                             int32_t chosenSize, void* context);
VAZI_API void TVL_SetUserInterfaceCallbacks(VaziMessageBoxCallback box, VaziFolderBrowserCallback browser,
                                            void* context);

/* ---- Graphic conversion and global graphics files -------------------------------------- */
/* printerVersion: 6204 or 64209. Both answer 1 when done, else 0 after a box. */
VAZI_API int32_t BMP_TO_TVLCommandFile(const char* source, const char* destination, int32_t printerVersion);
VAZI_API int32_t TVL_DeleteGlobalGraphicsFile(const char* model, int32_t number);

/* ---- Network printer names and separator ----------------------------------------------- */
/* Most bytes written, NUL included: 99 slots of the 4-byte separator and a name of at most
 * 31 bytes, then the NUL. */
#define VAZI_MAX_NETWORK_NAMES 3466
#define VAZI_MAX_SEPARATED_STRINGS 5
VAZI_API int32_t TVL_GetNetworkNames(const char* folder, int32_t unused, const char* section, char* out);
VAZI_API int32_t TVL_GetSeparatedStrings(char* out);

/* ---- Code 128 data escapes ------------------------------------------------------------- */
/* Writes at most strlen(data) + 1 bytes (every token becomes one byte); nothing at all for
 * an empty or null data text. */
VAZI_API int32_t TVL_GetBC128Data(const char* data, char* out, int32_t escapeForm);
/* END file and conversion exports */

/* BEGIN one-string exports */
/* ---- One-string requests ---------------------------------------------------------------- */
/* code '(': the value of PATH in section CS of the per-user win.ini (default "PATH"); at most
 * VAZI_MAX_ONE_STRING bytes with the NUL; answers its length.
 * code ')': a Data Matrix request. text: output form (1 digit: 2 characters '1'/'0' a dot,
 * else bits), output kind (1 file, 2 buffer, 3 size only), format (2), level (1), rotation (1),
 * option (1), fixed-size switch (1, always off), two sizes (2 + 2), kit setting (2), module
 * size (2), then the data. buffer holds for kind 1 the output file's path (at most 1016 bytes;
 * answered "[File:<path written>]", at most VAZI_MAX_ONE_STRING bytes with the NUL), for kind 2
 * its own capacity as decimal text (the symbol's bytes are written from its start, never more
 * than that capacity, no NUL). An empty buffer (or one not starting with a letter, digit, '/'
 * or '.') asks for the size only. Answers the length, the byte count, or an error number with
 * "[error,detail,kit code]" (at most VAZI_MAX_ONE_STRING_ERROR bytes with the NUL) in the buffer.
 * Any other code: the buffer becomes empty and the answer is 0. */
#define VAZI_MAX_ONE_STRING 1024
#define VAZI_MAX_ONE_STRING_ERROR 36
VAZI_API int32_t TVL_GetOneString(int32_t code, const char* text, char* buffer);
/* END one-string exports */

/* BEGIN language exports */
/* ---- Language file ---------------------------------------------------------------------- */
/* languageFile: path of the language file; a path not starting with '/' is taken in the
 * current directory. Values are read up to 1023 bytes, so a text, the section and the file
 * language take at most VAZI_MAX_LANGUAGE_TEXT bytes with their NUL, and the list of up to 98
 * names (each followed by a comma) at most VAZI_MAX_LANGUAGE_LIST. The exports never write
 * more than these figures and nothing past the NUL; the result is the length without the NUL
 * (the list's length can exceed 16 bits and comes back whole in the 32-bit result). */
#define VAZI_MAX_LANGUAGE_TEXT 1024
#define VAZI_MAX_LANGUAGE_LIST (98 * 1024 + 1)
VAZI_API int32_t TVL_Language_GetCurrentFileLanguage(const char* languageFile, char* out);   /* 1024 */
VAZI_API int32_t TVL_Language_GetCurrentLanguageSection(const char* languageFile, char* out); /* 1024 */
/* inOut holds the default on entry (read up to VAZI_MAX_LANGUAGE_TEXT bytes, cut to 1023) and
 * the text on return; keys without letters valued 0 to 198 answer the printer display texts. */
VAZI_API int32_t TVL_Language_GetStringInLanguage(const char* languageFile, const char* section, const char* key,
                                                  char* inOut);                                /* 1024 */
VAZI_API int32_t TVL_Language_GetAllLanguageSection(const char* languageFile, char* out);    /* 100353 */
VAZI_API void TVL_Language_SetLanguageSection(const char* languageFile, const char* section);
/* END language exports */

/* BEGIN preview exports */
/* ---- Preview of a format through the emulated printer ---------------------------------- */
/* Renders the format file formatPath into a 1-bit bitmap file at bitmapPath (an older file
 * there is replaced) and answers 1000, or an error number in the low 16 bits: 1062 nothing was
 * drawn (no file is left) or the file could not be written, 1052 the bitmap file cannot be
 * created, 1063 the file is not a format, 1060 the preview font could not be loaded.
 * initFlag non-zero starts the emulated printer before and stops it after the preview; 0 works
 * on the running one (starting one when none runs). The six outputs (a null one is skipped):
 * the page size (1280, 2000 when the format was fed, else 0) and the used area as the first
 * and last 16-dot column word (0 to 79) and the first and last row (0 to 1999); with nothing
 * drawn they read 1280, 0, 2000, 0. A null or empty path is a file that cannot be opened. */
VAZI_API int32_t TVL_GetPreviewFromFormat_XY(const char* formatPath, const char* bitmapPath, int32_t initFlag,
                                             int16_t* width, int16_t* height, int16_t* firstColumn,
                                             int16_t* lastColumn, int16_t* firstRow, int16_t* lastRow);
/* The same without the outputs. */
VAZI_API int32_t TVL_GetPreviewFromFormat(const char* formatPath, const char* bitmapPath, int32_t initFlag);

/* Start and stop of the emulated printer: every piece of its state back to its start value. */
VAZI_API void PrinterEmuStart(void);
VAZI_API void PrinterEmuStop(void);

/* A clock value of the emulated printer: Julian day number and seconds since midnight. */
typedef struct VaziClockValue {
    int32_t day;
    int32_t second;
} VaziClockValue;
/* Stores the clock value as what the printer's real-time clock holds. */
VAZI_API void SetPrinterClock(VaziClockValue clock);
/* Empties the variable tables of the emulated printer. */
VAZI_API void VariableTablesClear(void);
/* Copies the four extents of the last rectangle drawn on the page into extents[0..3]. */
VAZI_API void LastDrawnRect(int32_t* extents);
/* END preview exports */

#ifdef __cplusplus
}
#endif
