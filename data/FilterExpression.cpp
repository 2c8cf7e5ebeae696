/*
 * Compiles a filter text once into a tree of nodes and evaluates that tree against rows. The
 * parser tokenizes the text and descends through one method per precedence level, from OR through
 * AND and NOT to the single predicate, all sharing one cursor and one nesting count. Field names
 * become cell indexes while parsing, so rows must keep the order of the fields given at
 * construction. During evaluation operands turn into values, compare orders two of them, and each
 * node yields plain true or false, with no third state for null.
 */
#include "data/FilterExpression.h"

#include "data/FilterTokens.h"
#include "data/TextLists.h"

#include <cmath>
#include <optional>

namespace {

using filtro::fail;
using filtro::Tok;
using filtro::Token;
using filtro::tokenize;

// One side of a predicate or one list item. For a field, the index serves both the field list and
// the row, and the flags are copied from FieldInfo so that evaluation does not need the list
// again; constants leave field at -1.
struct Operand {
    enum class Kind { Field, Text, Number } kind = Kind::Text;
    int field = -1;
    bool fieldIsText = false;
    bool fieldByValue = false;
    QString text; // text literal, or the number as written
    double number = 0;
};

// A value while evaluating: null, a text, or a number (with the text it was
// written as, when it is a literal).
struct Val {
    bool null = false;
    bool isText = false;
    bool isLiteralNumber = false;
    bool byValue = false; // a code of a numeric column
    QString text;
    double number = 0;
};

enum class CmpOp { Eq, Ne, Lt, Le, Gt, Ge };

} // namespace

// The kind decides which members count: children for Or, And and Not; lhs for the three
// predicates; rhs and op for Compare; list for In; negated for In and IsNull.
struct FilterExpression::Node {
    enum class Kind { Or, And, Not, Compare, In, IsNull } kind;
    std::vector<std::unique_ptr<Node>> children;
    Operand lhs, rhs;
    std::vector<Operand> list;
    CmpOp op = CmpOp::Eq;
    bool negated = false;
};

namespace {

using Node = FilterExpression::Node;

// Holds the caller's field list by reference, so the list must outlive the parser. The nodes keep
// only indexes and copies and do not depend on it afterwards.
class Parser {
public:
    Parser(const QString& text, const std::vector<FilterExpression::FieldInfo>& fields)
        : tokens_(tokenize(text)), fields_(fields)
    {
    }

    std::unique_ptr<Node> parse()
    {
        if (peek().kind == Tok::End)
            fail(peek().pos, QStringLiteral("empty expression"));
        auto node = orExpr();
        // Without this check a complete expression followed by leftovers, such as A = 1 B = 2,
        // would be accepted and its tail ignored.
        if (peek().kind != Tok::End)
            fail(peek().pos, QStringLiteral("unexpected '%1'").arg(peek().text));
        return node;
    }

private:
    // Nesting of parentheses and NOT is bounded, so that a damaged setting
    // cannot exhaust the stack.
    static constexpr int kMaxDepth = 64;
    struct Nesting {
        Parser& p;
        Nesting(Parser& parser, int pos) : p(parser)
        {
            // Parentheses and NOT share this count: the 64th open level passes and the 65th fails.
            // When fail throws, the destructor does not run, but the exception ends the whole
            // parse.
            if (++p.depth_ > kMaxDepth)
                fail(pos, QStringLiteral("nesting deeper than %1 levels").arg(kMaxDepth));
        }
        ~Nesting() { --p.depth_; }
    };

    // The index stays in range because the token list ends with End and the cursor advances only
    // over a token already matched as some other kind.
    const Token& peek() const { return tokens_[at_]; }
    Token take() { return tokens_[at_++]; }
    bool isKeyword(const char* word) const
    {
        // Keywords arrive as ordinary identifiers and are recognised only here. A quoted 'AND' has
        // the kind String and so stays a text.
        return peek().kind == Tok::Ident && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    void expectKeyword(const char* word)
    {
        if (!isKeyword(word))
            fail(peek().pos, QStringLiteral("expected %1").arg(QLatin1String(word)));
        ++at_;
    }
    void expect(Tok kind, const char* what)
    {
        if (peek().kind != kind)
            fail(peek().pos, QStringLiteral("expected %1").arg(QLatin1String(what)));
        ++at_;
    }

    // or := and { OR and }
    std::unique_ptr<Node> orExpr()
    {
        auto left = andExpr();
        if (!isKeyword("OR"))
            return left;
        // One node collects the whole chain, so a OR b OR c has three children. As each operand is
        // an andExpr, a OR b AND c becomes Or(a, And(b, c)).
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Or;
        node->children.push_back(std::move(left));
        while (isKeyword("OR")) {
            ++at_;
            node->children.push_back(andExpr());
        }
        return node;
    }

    // and := not { AND not }
    std::unique_ptr<Node> andExpr()
    {
        auto left = notExpr();
        if (!isKeyword("AND"))
            return left;
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::And;
        node->children.push_back(std::move(left));
        while (isKeyword("AND")) {
            ++at_;
            node->children.push_back(notExpr());
        }
        return node;
    }

    // not := NOT not | predicate
    std::unique_ptr<Node> notExpr()
    {
        if (isKeyword("NOT")) {
            Nesting nesting(*this, peek().pos);
            ++at_;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Not;
            // Recursing into notExpr, not orExpr, makes NOT bind tighter than AND: NOT a AND b is
            // And(Not(a), b). It also allows NOT NOT a, with each NOT counted as a level.
            node->children.push_back(notExpr());
            return node;
        }
        return predicate();
    }

    // predicate := "(" or ")" | operand ( cmp operand | [NOT] IN "(" list ")" | IS [NOT] NULL )
    std::unique_ptr<Node> predicate()
    {
        if (peek().kind == Tok::LParen) {
            Nesting nesting(*this, peek().pos);
            ++at_;
            auto inner = orExpr();
            expect(Tok::RParen, "')'");
            // Parentheses leave no node of their own; the grouping survives in the shape of the
            // tree.
            return inner;
        }
        auto node = std::make_unique<Node>();
        node->lhs = operand();
        if (peek().kind == Tok::Op) {
            Token op = take();
            node->kind = Node::Kind::Compare;
            // The tokenizer has already rewritten != to <> and == to =, so the only operator left
            // for the last branch is >=.
            node->op = op.text == QLatin1String("=")    ? CmpOp::Eq
                       : op.text == QLatin1String("<>") ? CmpOp::Ne
                       : op.text == QLatin1String("<")  ? CmpOp::Lt
                       : op.text == QLatin1String("<=") ? CmpOp::Le
                       : op.text == QLatin1String(">")  ? CmpOp::Gt
                                                        : CmpOp::Ge;
            node->rhs = operand();
            return node;
        }
        // After an operand, NOT can only begin NOT IN. A NOT before a whole predicate was consumed
        // by notExpr.
        if (isKeyword("NOT") || isKeyword("IN")) {
            if (isKeyword("NOT")) {
                ++at_;
                node->negated = true;
            }
            expectKeyword("IN");
            node->kind = Node::Kind::In;
            expect(Tok::LParen, "'('");
            // An empty list gets a message without the position prefix that fail adds; the
            // position still travels in the exception.
            if (peek().kind == Tok::RParen || peek().kind == Tok::End)
                throw FilterError("IN predicate list may not be empty", peek().pos,
                                  QStringLiteral("IN predicate list may not be empty"));
            // List items are constants only, so a field name inside the parentheses is an error.
            node->list.push_back(constant());
            while (peek().kind == Tok::Comma) {
                ++at_;
                node->list.push_back(constant());
            }
            expect(Tok::RParen, "')'");
            return node;
        }
        if (isKeyword("IS")) {
            ++at_;
            node->kind = Node::Kind::IsNull;
            if (isKeyword("NOT")) {
                ++at_;
                node->negated = true;
            }
            expectKeyword("NULL");
            return node;
        }
        fail(peek().pos, peek().kind == Tok::End ? QStringLiteral("unexpected end of expression")
                                                 : QStringLiteral("expected an operator, IN or IS before '%1'").arg(peek().text));
    }

    // operand := field | constant
    Operand operand()
    {
        // Reserved words cannot name a field. In A = AND the second operand therefore falls
        // through to constant(), which reports the word and its position.
        if (peek().kind == Tok::Ident && !isReserved()) {
            Token t = take();
            for (size_t i = 0; i < fields_.size(); ++i) {
                if (fields_[i].name.compare(t.text, Qt::CaseInsensitive) == 0) {
                    Operand o;
                    o.kind = Operand::Kind::Field;
                    o.field = int(i);
                    o.fieldIsText = fields_[i].isText;
                    o.fieldByValue = fields_[i].byValue;
                    return o;
                }
            }
            fail(t.pos, QStringLiteral("unknown field '%1'").arg(t.text));
        }
        return constant();
    }

    // constant := text | ["-"] number
    Operand constant()
    {
        if (peek().kind == Tok::String) {
            Operand o;
            o.kind = Operand::Kind::Text;
            o.text = take().text;
            return o;
        }
        bool minus = false;
        if (peek().kind == Tok::Minus) {
            ++at_;
            minus = true;
        }
        if (peek().kind == Tok::Number) {
            Operand o;
            o.kind = Operand::Kind::Number;
            // Both forms are kept because the other side decides which is used: -03 has the text
            // "-03" for text fields and the number -3 for numeric ones. The minus is a separate
            // token, so blanks after it do not matter.
            o.text = (minus ? QStringLiteral("-") : QString()) + take().text;
            o.number = o.text.toDouble();
            return o;
        }
        fail(peek().pos, peek().kind == Tok::End ? QStringLiteral("unexpected end of expression")
                                                 : QStringLiteral("expected a field, a text or a number before '%1'")
                                                       .arg(peek().text));
    }

    bool isReserved() const
    {
        for (const char* w : {"AND", "OR", "NOT", "IN", "IS", "NULL"})
            if (isKeyword(w))
                return true;
        return false;
    }

    std::vector<Token> tokens_;
    size_t at_ = 0;
    int depth_ = 0;
    const std::vector<FilterExpression::FieldInfo>& fields_;
};

// Resolves an operand for one row. Constants carry their own value; a field reads its cell, and
// null is settled before the type so that the other flags matter only for real values.
Val valueOf(const Operand& o, const std::vector<Cell>& row)
{
    Val v;
    switch (o.kind) {
    case Operand::Kind::Text:
        v.isText = true;
        v.text = o.text;
        return v;
    case Operand::Kind::Number:
        v.isLiteralNumber = true;
        v.number = o.number;
        v.text = o.text;
        return v;
    case Operand::Kind::Field:
        break;
    }
    const Cell& c = row[size_t(o.field)];
    if (cellIsNull(c)) {
        v.null = true;
        return v;
    }
    if (o.fieldIsText) {
        v.isText = true;
        v.byValue = o.fieldByValue;
        v.text = std::holds_alternative<QString>(c) ? std::get<QString>(c) : QString();
        return v;
    }
    v.number = std::holds_alternative<std::int64_t>(c) ? double(std::get<std::int64_t>(c))
               : std::holds_alternative<double>(c)     ? std::get<double>(c)
                                                       : 0.0;
    return v;
}

// Texts compare as the database compares them: trailing blanks ignored
// ('001 ' is '001').
int compareTexts(QStringView a, QStringView b)
{
    auto semBrancos = [](QStringView t) {
        qsizetype n = t.size();
        while (n > 0 && t[n - 1] == QLatin1Char(' '))
            --n;
        return t.left(n);
    };
    // Only trailing blanks are dropped; leading blanks and letter case still count. The result is
    // narrowed to -1, 0 or 1 because compare multiplies it by a sign.
    const int c = semBrancos(a).compare(semBrancos(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// -1, 0, 1; or nothing when the two cannot be compared (a null, or a text
// that is no number set against a number field).
std::optional<int> compare(const Val& a, const Val& b)
{
    if (a.null || b.null)
        return std::nullopt;
    auto cmpNum = [](double x, double y) { return x < y ? -1 : (x > y ? 1 : 0); };
    // A code of a numeric column against a whole number, quoted or not.
    if ((a.byValue || b.byValue) && (a.isText || a.isLiteralNumber) && (b.isText || b.isLiteralNumber)) {
        const auto x = codigoInteiro(a.text), y = codigoInteiro(b.text);
        if (x && y)
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
    }
    if (a.isText && b.isText)
        return compareTexts(a.text, b.text);
    if (!a.isText && !b.isText)
        return cmpNum(a.number, b.number);
    const Val& text = a.isText ? a : b;
    const Val& num = a.isText ? b : a;
    // From here one side is text and the other a number. The order is worked out text first and
    // flipped if the text was b: for the field value 5 against '10', cmpNum(10, 5) is 1, times -1
    // gives -1, so 5 is less.
    const int sign = a.isText ? 1 : -1;
    // The literal's written form is compared, character by character: 03 equals '03' but not '3',
    // and '10' sorts before 9.
    if (num.isLiteralNumber)
        return sign * compareTexts(text.text, num.text);
    bool ok = false;
    double x = text.text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return sign * cmpNum(x, num.number);
}

bool eval(const Node& n, const std::vector<Cell>& row)
{
    switch (n.kind) {
    case Node::Kind::Or:
        for (const auto& c : n.children)
            if (eval(*c, row))
                return true;
        return false;
    case Node::Kind::And:
        for (const auto& c : n.children)
            if (!eval(*c, row))
                return false;
        return true;
    case Node::Kind::Not:
        // A comparison involving null is false, so NOT (A = 1) is true for a null A, while A <> 1
        // is false for it.
        return !eval(*n.children[0], row);
    case Node::Kind::IsNull: {
        Val v = valueOf(n.lhs, row);
        bool isNull = v.null;
        return n.negated ? !isNull : isNull;
    }
    case Node::Kind::In: {
        Val v = valueOf(n.lhs, row);
        // Returning before negated is applied means a null matches neither IN nor NOT IN.
        if (v.null)
            return false;
        bool found = false;
        for (const Operand& item : n.list) {
            auto c = compare(v, valueOf(item, row));
            // An item that cannot be compared counts as no match, so a numeric field holding 5
            // satisfies NOT IN ('x').
            if (c && *c == 0) {
                found = true;
                break;
            }
        }
        return n.negated ? !found : found;
    }
    case Node::Kind::Compare: {
        auto c = compare(valueOf(n.lhs, row), valueOf(n.rhs, row));
        // This covers <> as well: two values that cannot be compared are not treated as different.
        if (!c)
            return false;
        switch (n.op) {
        case CmpOp::Eq:
            return *c == 0;
        case CmpOp::Ne:
            return *c != 0;
        case CmpOp::Lt:
            return *c < 0;
        case CmpOp::Le:
            return *c <= 0;
        case CmpOp::Gt:
            return *c > 0;
        case CmpOp::Ge:
            return *c >= 0;
        }
    }
    }
    return false;
}

} // namespace

FilterExpression::FilterExpression(const QString& text, const std::vector<FieldInfo>& fields)
    : root_(Parser(text, fields).parse())
{
}

// The destructor and the moves are defaulted here because unique_ptr needs the complete Node to
// delete it, and the header only declares that type.
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

bool FilterExpression::matches(const std::vector<Cell>& row) const
{
    // The row must have a cell for each field the expression names, as valueOf indexes it without
    // a range check. A moved-from expression has no root and must not be evaluated.
    return eval(*root_, row);
}
