#include "pharmacy/import/KvnWarunekFiltru.h"

#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"

#include <QRegularExpression>
#include <optional>

namespace {

enum class Tok { End, Name, Text, Number, LParen, RParen, Op, And, Or, Not, Like };

struct Token {
    Tok kind = Tok::End;
    QString text;
    int pos = 0;
};

[[noreturn]] void Blad(const QString& why) {
    throw EKvnError(QStringLiteral("Niepoprawny warunek filtrowania: %1").arg(why));
}

std::vector<Token> Tokens(const QString& s) {
    std::vector<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Token t;
        t.pos = i + 1;
        if (c == u'(' || c == u')') {
            t.kind = c == u'(' ? Tok::LParen : Tok::RParen;
            ++i;
        } else if (c == u'\'') {
            t.kind = Tok::Text;
            ++i;
            for (;;) {
                if (i >= n)
                    Blad(QStringLiteral("niezamknięty tekst od znaku %1").arg(t.pos));
                if (s.at(i) == u'\'') {
                    if (i + 1 < n && s.at(i + 1) == u'\'') {
                        t.text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += s.at(i++);
            }
        } else if (c == u'[') {
            t.kind = Tok::Name;
            const int end = int(s.indexOf(u']', i + 1));
            if (end < 0)
                Blad(QStringLiteral("niezamknięta nazwa pola od znaku %1").arg(t.pos));
            t.text = s.mid(i + 1, end - i - 1);
            i = end + 1;
        } else if (c == u'<' || c == u'>' || c == u'=') {
            t.kind = Tok::Op;
            t.text = c;
            ++i;
            if (i < n &&
                ((c == u'<' && (s.at(i) == u'>' || s.at(i) == u'=')) || (c == u'>' && s.at(i) == u'=')))
                t.text += s.at(i++);
        } else if (c.isDigit() ||
                   ((c == u'-' || c == u'+' || c == u'.') && i + 1 < n && s.at(i + 1).isDigit())) {
            t.kind = Tok::Number;
            t.text += s.at(i++);
            while (i < n && (s.at(i).isDigit() || s.at(i) == u'.' || s.at(i) == u','))
                t.text += s.at(i++);
        } else if (c.isLetter() || c == u'_') {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == u'_'))
                t.text += s.at(i++);
            const QString w = t.text.toLower();
            t.kind = w == u"and"    ? Tok::And
                     : w == u"or"   ? Tok::Or
                     : w == u"not"  ? Tok::Not
                     : w == u"like" ? Tok::Like
                                    : Tok::Name;
        } else {
            Blad(QStringLiteral("nieoczekiwany znak '%1' (znak %2)").arg(c).arg(t.pos));
        }
        out.push_back(t);
    }
    out.push_back(Token{Tok::End, {}, n + 1});
    return out;
}

std::optional<double> Liczba(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

struct TKvnWarunekFiltru::Node {
    enum Kind { And, Or, Not, Compare } kind = Compare;
    std::unique_ptr<Node> left, right;
    // Compare: operands are a field or a constant.
    struct Operand {
        const KvnField* field = nullptr;
        QString text;
        bool number = false;
    } a, b;
    QString op;
    QRegularExpression like;

    static QString Value(const Operand& o) { return o.field ? o.field->AsString() : o.text; }

    bool Eval() const {
        switch (kind) {
        case And:
            return left->Eval() && right->Eval();
        case Or:
            return left->Eval() || right->Eval();
        case Not:
            return !left->Eval();
        case Compare:
            break;
        }
        const QString va = Value(a);
        if (op == u"like")
            return like.match(va).hasMatch();
        const QString vb = Value(b);
        int cmp = 0;
        const auto na = Liczba(va);
        const auto nb = Liczba(vb);
        if ((a.number || b.number) && !(na && nb))
            return false; // a number against a text that is none: no row matches
        if (na && nb)
            cmp = *na < *nb ? -1 : (*na > *nb ? 1 : 0);
        else
            cmp = QString::compare(va, vb, Qt::CaseInsensitive);
        if (op == u"=")
            return cmp == 0;
        if (op == u"<>")
            return cmp != 0;
        if (op == u"<")
            return cmp < 0;
        if (op == u">")
            return cmp > 0;
        if (op == u"<=")
            return cmp <= 0;
        return cmp >= 0;
    }
};

namespace {

class Parser {
public:
    Parser(std::vector<Token> tokens, const KvnDataSet& ds) : m_t(std::move(tokens)), m_ds(ds) {}

    std::unique_ptr<TKvnWarunekFiltru::Node> Parse() {
        auto node = Or();
        if (Peek().kind != Tok::End)
            Blad(QStringLiteral("nieoczekiwane '%1' (znak %2)").arg(Peek().text).arg(Peek().pos));
        return node;
    }

private:
    using Node = TKvnWarunekFiltru::Node;

    const Token& Peek() const { return m_t[m_i]; }
    Token Take() { return m_t[m_i++]; }

    std::unique_ptr<Node> Joined(Node::Kind kind, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    std::unique_ptr<Node> Or() {
        auto node = And();
        while (Peek().kind == Tok::Or) {
            Take();
            node = Joined(Node::Or, std::move(node), And());
        }
        return node;
    }
    std::unique_ptr<Node> And() {
        auto node = Not();
        while (Peek().kind == Tok::And) {
            Take();
            node = Joined(Node::And, std::move(node), Not());
        }
        return node;
    }
    std::unique_ptr<Node> Not() {
        if (Peek().kind == Tok::Not) {
            Take();
            return Joined(Node::Not, Not(), nullptr);
        }
        if (Peek().kind == Tok::LParen) {
            Take();
            auto node = Or();
            if (Peek().kind != Tok::RParen)
                Blad(QStringLiteral("brak nawiasu zamykającego (znak %1)").arg(Peek().pos));
            Take();
            return node;
        }
        return Comparison();
    }
    Node::Operand Operand() {
        const Token t = Take();
        Node::Operand o;
        switch (t.kind) {
        case Tok::Name:
            o.field = m_ds.FindField(t.text);
            if (!o.field)
                Blad(QStringLiteral("brak pola %1").arg(t.text));
            return o;
        case Tok::Text:
            o.text = t.text;
            return o;
        case Tok::Number:
            if (!Liczba(t.text))
                Blad(QStringLiteral("niepoprawna liczba %1").arg(t.text));
            o.text = t.text;
            o.number = true;
            return o;
        case Tok::End:
            Blad(QStringLiteral("warunek urywa się"));
        default:
            Blad(QStringLiteral("oczekiwano pola, tekstu lub liczby (znak %1)").arg(t.pos));
        }
    }
    std::unique_ptr<Node> Comparison() {
        auto n = std::make_unique<Node>();
        n->a = Operand();
        const Token op = Take();
        if (op.kind == Tok::Like) {
            n->op = QStringLiteral("like");
            n->b = Operand();
            if (n->b.field)
                Blad(QStringLiteral("po like oczekiwano wzorca w apostrofach"));
            QString pattern;
            for (const QChar c : n->b.text)
                pattern += c == u'%'   ? QStringLiteral(".*")
                           : c == u'_' ? QStringLiteral(".")
                                       : QRegularExpression::escape(QString(c));
            n->like = QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
        } else if (op.kind == Tok::Op) {
            n->op = op.text;
            n->b = Operand();
        } else {
            Blad(QStringLiteral("oczekiwano porównania (znak %1)").arg(op.pos));
        }
        return n;
    }

    std::vector<Token> m_t;
    size_t m_i = 0;
    const KvnDataSet& m_ds;
};

} // namespace

TKvnWarunekFiltru::TKvnWarunekFiltru(const QString& condition, const KvnDataSet& dataSet) {
    if (condition.trimmed().isEmpty())
        Blad(QStringLiteral("pusty warunek"));
    m_root = Parser(Tokens(condition), dataSet).Parse();
}

TKvnWarunekFiltru::~TKvnWarunekFiltru() = default;
TKvnWarunekFiltru::TKvnWarunekFiltru(TKvnWarunekFiltru&&) noexcept = default;

bool TKvnWarunekFiltru::Spelnia() const {
    return m_root->Eval();
}

void TKvnWarunekFiltru::Zastosuj(KvnDataSet& dataSet, const QString& condition) {
    if (condition.trimmed().isEmpty()) {
        dataSet.SetFiltered(false);
        dataSet.OnFilterRecord = nullptr;
        dataSet.First();
        return;
    }
    auto warunek = std::make_shared<TKvnWarunekFiltru>(condition, dataSet);
    dataSet.SetFiltered(false);
    dataSet.OnFilterRecord = [warunek](KvnDataSet&, bool& accept) { accept = warunek->Spelnia(); };
    dataSet.SetFiltered(true);
    dataSet.First();
}
