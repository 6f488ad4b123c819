#pragma once
// The eight "moonphase.*" symbols, drawn with the lit-moon shape.

namespace tidewatch {

// Registers them with the symbol table; safe to call more than once.
void registerMoonPhaseSymbols();

}  // namespace tidewatch
