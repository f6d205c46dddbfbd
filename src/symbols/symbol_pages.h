#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "symbols/symbol_parts.h"

namespace kivo {

// Reads system\Symbols.sys into the name table unless it is loaded; 0 or the
// file error (also left in st.error.errorCode).
int LoadSymbolNames(SymbolParts& st, Platform& p);
// Lets the operator pick a symbol by the first letter of its name; replaces
// the two-character symbol on a choice, else leaves it.
void ChooseSymbol(SymbolParts& st, Platform& p, std::string& symbol);
// Both symbol tables side by side on the text page.
void SymbolTablePage(SymbolParts& st, Platform& p);
// The stations passing a JUST filter, a page at a time.
void JustListPage(SymbolParts& st, Platform& p, std::string_view filter);

}  // namespace kivo
