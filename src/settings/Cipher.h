#pragma once

#include <string>

#include "RndGenerator.h"

namespace zentrel::settings {

/// Scrambles a text with a key-dependent byte stream and spreads it over the characters
/// ";" to "z" (four for every three), and undoes both steps.
class Cipher {
public:
    /// Stores the key and restarts the byte stream from a state that depends on it alone.
    void KeyString(const std::string& sKeyString);
    /// Sets the working text.
    void Text(std::string sText) { m_text = std::move(sText); }
    /// The working text.
    const std::string& Text() const { return m_text; }
    /// XORs every byte of the working text with the next byte of the stream.
    void DoXor();
    /// Spreads the working text over printable characters: n bytes become n + ceil(n / 3).
    void Stretch();
    /// Undoes Stretch; RunError when the text holds a character below ";".
    void Shrink();

private:
    void InitializeKey();

    std::string m_keyString;
    std::string m_text;
    RndGenerator m_rnd;
};

}  // namespace zentrel::settings
