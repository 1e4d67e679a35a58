// Escape tokens in Code 128 data: the code set switches, FNC1 to FNC4 and SHIFT are typed as
// short tokens ("@A" or "\CA" ...) and sent to the printer as one byte each.
#pragma once

#include <string>

namespace vazi::code128 {

// Replaces every occurrence of the token of the chosen form by the byte.
void Bc128TokenToByte(std::string& text, const char* atToken, const char* backslashToken, unsigned char byte,
                      bool atForm);
// All tokens of the table, in table order; the result is never longer than the data.
std::string Bc128EscapesToBytes(const std::string& data, bool atForm);
// The bytes of the tokens present in the data, each once, in table order; their count.
int Bc128TokensPresent(const std::string& data, std::string& out, bool atForm);
// "~1" when the data holds "~1" (at form) or "\FN1" (backslash form), else empty; its length.
int Bc128Fnc1Present(const std::string& data, std::string& out, bool atForm);
// Mode 0: brace names and "@" tokens to bytes; mode 1: to the tilde form; other modes: unchanged.
// The length of the result up to its first NUL.
int Bc128BracesConvert(const std::string& data, std::string& out, int mode);

} // namespace vazi::code128
