/*
 * Splits a filter text into tokens in one pass from left to right and raises the filter language's
 * errors. Each branch recognises a token by its first character, then moves the index past it or
 * throws, so the loop cannot stall. Positions are 1-based and count UTF-16 units. The End token
 * closing the list is what lets the parser look ahead without checking bounds.
 */
#include "data/FilterTokens.h"

#include "data/FilterExpression.h"

namespace filtro {

void fail(int pos, const QString& what)
{
    // The detail is substituted last, so a % marker quoted from the user's text is not itself
    // replaced. Position and detail also go separately into the exception, for callers that word
    // their own message.
    throw FilterError(QStringLiteral("Filter error at position %1: %2").arg(pos).arg(what).toStdString(), pos, what);
}

std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const int pos = int(i) + 1;
        if (c.isSpace()) {
            ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            // Digits and $ may continue a name but not start one. Keywords are cut out here like
            // any other name.
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('$')))
                ++j;
            out.push_back({Tok::Ident, s.mid(i, j - i), pos});
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            // A number stops at the first character that cannot continue it,
            // so 03and reads as 03, then and.
            qsizetype j = i;
            while (j < n && s[j].isDigit())
                ++j;
            // The point belongs to the number only when a digit follows: 1.5 is one token, while
            // in 1. the point is left over and fails as an unexpected character. A number like .5
            // skips the loop above and starts here.
            if (j < n && s[j] == QLatin1Char('.') && j + 1 < n && s[j + 1].isDigit()) {
                ++j;
                while (j < n && s[j].isDigit())
                    ++j;
            }
            out.push_back({Tok::Number, s.mid(i, j - i), pos});
            i = j;
        } else if (c == QLatin1Char('\'')) {
            QString text;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == QLatin1Char('\'')) {
                    // A doubled quote stands for one quote inside the text, so 'a''b' yields a'b;
                    // a single one closes it.
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                text += s[j++];
            }
            // The position reported is that of the opening quote, since the missing one has no
            // place.
            if (!closed)
                fail(pos, QStringLiteral("unterminated text"));
            out.push_back({Tok::String, text, pos});
            i = j;
        } else if (c == QLatin1Char('(')) {
            out.push_back({Tok::LParen, QStringLiteral("("), pos});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.push_back({Tok::RParen, QStringLiteral(")"), pos});
            ++i;
        } else if (c == QLatin1Char(',')) {
            out.push_back({Tok::Comma, QStringLiteral(","), pos});
            ++i;
        } else if (c == QLatin1Char('-')) {
            out.push_back({Tok::Minus, QStringLiteral("-"), pos});
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=') || c == QLatin1Char('!')) {
            const QString two = s.mid(i, 2);
            QString op;
            // Two-character operators are tried first; otherwise <= would split into < and =.
            if (two == QLatin1String("<=") || two == QLatin1String(">=") || two == QLatin1String("<>"))
                op = two;
            else if (two == QLatin1String("!="))
                op = QStringLiteral("<>");
            else if (two == QLatin1String("=="))
                op = QStringLiteral("=");
            else if (c == QLatin1Char('!'))
                fail(pos, QStringLiteral("unexpected character '!'"));
            // An empty op means that no pair matched. The length has to be taken before op is
            // filled in below: in a<-1 only the < is consumed.
            const qsizetype length = op.isEmpty() ? 1 : 2;
            if (op.isEmpty())
                op = QString(c);
            out.push_back({Tok::Op, op, pos});
            i += length;
        } else {
            // A character beyond the first plane is named whole: half of it
            // would be no text at all.
            const bool par = c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate();
            // Half of a surrogate pair standing alone is shown by its code, such as U+D83D.
            const QString caractere = c.isSurrogate() && !par ? QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                                               : s.mid(i, par ? 2 : 1);
            fail(pos, QStringLiteral("unexpected character '%1'").arg(caractere));
        }
    }
    // End sits one past the last character, so an unexpected end is reported just behind the text.
    out.push_back({Tok::End, QString(), int(n) + 1});
    return out;
}

} // namespace filtro
