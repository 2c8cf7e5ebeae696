#pragma once

// The filter language's words: the tokens a filter text is made of, for the
// parser in FilterExpression.cpp.
#include <QString>

#include <vector>

namespace filtro {

enum class Tok { Ident, String, Number, Op, LParen, RParen, Comma, Minus, End };

struct Token {
    Tok kind;
    QString text; // identifier (as written), string contents, number as written, operator
    int pos;      // 1-based position of the token's first character
};

// Throws the FilterError of the text's position pos.
[[noreturn]] void fail(int pos, const QString& what);
// The filter text's tokens, ending with one of kind End; a character the
// language does not know fails with its position.
std::vector<Token> tokenize(const QString& s);

} // namespace filtro
