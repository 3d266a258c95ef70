#include "reports/engine/RptEvaluator.h"

#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/RptScriptHost.h"

#include <QRegularExpression>
#include <cmath>

const QString RptEvaluator::TotalPagesMarker = QStringLiteral("\u0001TotalPages\u0001");

namespace {

const QRegularExpression& IdentifierPattern() {
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return pattern;
}

const QRegularExpression& FieldPattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^([\\p{L}_][\\p{L}\\p{N}_]*)\\.(?:([\\p{L}_][\\p{L}\\p{N}_]*)|\"([^\"]+)\")$"));
    return pattern;
}

const QRegularExpression& AggregatePattern() {
    static const QRegularExpression pattern(
        QStringLiteral("(?<![\\p{L}\\p{N}_.])(SUM|COUNT|AVG|MIN|MAX)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The position of the parenthesis closing the one at `open`, skipping quoted texts; -1 when none.
qsizetype Closing(const QString& text, qsizetype open) {
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return i;
    }
    return -1;
}

// Arguments separated by commas outside parentheses and quotes.
QStringList SplitArguments(const QString& text) {
    QStringList result;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"')
            quote = c;
        else if (c == u'(' || c == u'[')
            ++depth;
        else if (c == u')' || c == u']')
            --depth;
        else if (c == u',' && depth == 0) {
            result << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    const QString last = text.mid(start).trimmed();
    if (!last.isEmpty() || !result.isEmpty())
        result << last;
    return result;
}

QString Unquote(const QString& text) {
    if (text.size() >= 2 && (text.front() == u'\'' || text.front() == u'"') && text.back() == text.front())
        return text.mid(1, text.size() - 2);
    return text;
}

bool IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QDateTime AsDateTime(const QVariant& value) {
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    return value.toDateTime();
}

[[noreturn]] void FailAt(const RptComponent& component, const QString& message) {
    throw EKvnError(
        QStringLiteral("Błąd w definicji raportu, wiersz %1: %2").arg(component.Line()).arg(message));
}

} // namespace

RptEvaluator::RptEvaluator(RptReport& report, RptComponent& root, int scriptLimitMs)
    : m_report(report), m_root(root) {
    RptScriptHost::Resolver resolver;
    resolver.Resolve = [this](const QString& name) { return Resolve(name); };
    resolver.Field = [this](const QString& source, const QString& field) {
        RptDataSource* found = Source(source);
        if (!found)
            throw EKvnError(QStringLiteral("Nieznane źródło danych \"%1\"").arg(source));
        return found->Value(field);
    };
    resolver.Call = [this](const QString& function, const QVariantList& args) {
        return Call(function, args);
    };
    resolver.Assign = [this](const QString& name, const QVariant& value) {
        RptComponent* variable = m_variables.value(name.toUpper());
        if (!variable)
            throw EKvnError(QStringLiteral("Nie można przypisać wartości do \"%1\"").arg(name));
        variable->SetAttr(QStringLiteral("expression"), QString());
        variable->SetAttr(QStringLiteral("value"), value.toString());
    };
    m_host = std::make_unique<RptScriptHost>(std::move(resolver), scriptLimitMs,
                                             qint64(RptReport::ScriptMemoryLimitMB()) << 20);
    m_root.Walk([this](RptComponent& component) {
        if (component.Element() == QStringLiteral("variable"))
            m_variables.insert(component.Name().toUpper(), &component);
        else if (!component.Name().isEmpty())
            m_objects.insert(component.Name().toUpper(), &component);
    });
}

RptEvaluator::~RptEvaluator() = default;

void RptEvaluator::CompileTemplate() {
    for (const auto& child : m_root.Children()) {
        if (child->Element() != QStringLiteral("script"))
            continue;
        try {
            m_host->LoadScript(child->Content());
        } catch (const EKvnError& error) {
            FailAt(*child, error.Message());
        }
    }
    m_root.Walk([this](RptComponent& component) {
        try {
            CompileComponent(component);
        } catch (const EKvnError& error) {
            FailAt(component, error.Message());
        }
    });
}

void RptEvaluator::CompileComponent(RptComponent& component) {
    const QString& element = component.Element();
    RptComponent* band = element == QStringLiteral("band") ? &component : component.Parent();
    if (element == QStringLiteral("variable")) {
        if (!component.Attr(QStringLiteral("expression")).isEmpty())
            Compile(component.Attr(QStringLiteral("expression")), nullptr);
        return;
    }
    for (const QString& attribute :
         {QStringLiteral("condition"), QStringLiteral("outline"), QStringLiteral("tag")})
        if (RptSchema::FindAttribute(component.Schema(), attribute) && !component.Attr(attribute).isEmpty())
            Compile(component.Attr(attribute), band);
    for (const QString& attribute : {QStringLiteral("onbeforeprint"), QStringLiteral("onafterdata"),
                                     QStringLiteral("onstart"), QStringLiteral("onstop")}) {
        if (!RptSchema::FindAttribute(component.Schema(), attribute) || component.Attr(attribute).isEmpty())
            continue;
        m_events.insert({&component, attribute}, m_host->CompileEvent(component.Attr(attribute)));
    }
    if (element == QStringLiteral("text") || element == QStringLiteral("richtext"))
        Parts(component);
}

RptExpression* RptEvaluator::Compile(const QString& text, RptComponent* ownerBand) {
    const QString trimmed = text.trimmed();
    const auto key = qMakePair(ownerBand, trimmed);
    if (RptExpression* known = m_compiled.value(key))
        return known;
    bool whole = false;
    RptExpression* expression = CompileAggregate(trimmed, ownerBand, whole);
    if (!whole) {
        m_expressions.push_back(std::make_unique<RptExpression>(trimmed));
        expression = m_expressions.back().get();
        static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
        const QRegularExpressionMatch field = FieldPattern().match(trimmed);
        if (trimmed.isEmpty()) {
            expression->SetLiteral(QString());
        } else if (number.match(trimmed).hasMatch()) {
            expression->SetLiteral(trimmed.contains(u'.') ? QVariant(trimmed.toDouble())
                                                          : QVariant(trimmed.toLongLong()));
        } else if (trimmed.size() >= 2 && trimmed.front() == u'\'' && trimmed.back() == u'\'' &&
                   !trimmed.mid(1, trimmed.size() - 2).contains(u'\'')) {
            expression->SetLiteral(trimmed.mid(1, trimmed.size() - 2));
        } else if (trimmed.compare(QStringLiteral("TotalPages"), Qt::CaseInsensitive) == 0) {
            expression->SetTotalPages();
        } else if (IdentifierPattern().match(trimmed).hasMatch() && !m_objects.contains(trimmed.toUpper())) {
            expression->SetName(trimmed);
        } else if (field.hasMatch() && !m_objects.contains(field.captured(1).toUpper())) {
            expression->SetField(field.captured(1),
                                 field.captured(2).isEmpty() ? field.captured(3) : field.captured(2));
        } else {
            expression->SetScript(m_host->CompileExpression(ReplaceAggregates(trimmed, ownerBand)));
        }
    }
    m_compiled.insert(key, expression);
    return expression;
}

RptExpression* RptEvaluator::CompileAggregate(const QString& text, RptComponent* ownerBand, bool& whole) {
    whole = false;
    const QRegularExpressionMatch match = AggregatePattern().match(text);
    if (!match.hasMatch() || match.capturedStart() != 0)
        return nullptr;
    const qsizetype open = match.capturedEnd() - 1;
    if (Closing(text, open) != text.size() - 1)
        return nullptr;
    RptAggregate::Function function = RptAggregate::Function::Sum;
    RptAggregate::FromName(match.captured(1), function);
    const QStringList arguments = SplitArguments(text.mid(open + 1, text.size() - open - 2));
    QString argument;
    QString band;
    if (function == RptAggregate::Function::Count) {
        band = arguments.value(0);
    } else {
        if (arguments.value(0).isEmpty())
            throw EKvnError(QStringLiteral("Funkcja %1 wymaga argumentu").arg(match.captured(1).toUpper()));
        argument = arguments.value(0);
        band = arguments.value(1);
    }
    std::unique_ptr<RptExpression> inner;
    if (!argument.isEmpty()) {
        inner = std::make_unique<RptExpression>(argument);
        *inner = *Compile(argument, ownerBand);
    }
    m_aggregates.push_back(
        std::make_unique<RptAggregate>(function, std::move(inner), Unquote(band), ownerBand));
    m_expressions.push_back(std::make_unique<RptExpression>(text));
    m_expressions.back()->SetAggregate(m_aggregates.back().get());
    whole = true;
    return m_expressions.back().get();
}

QString RptEvaluator::ReplaceAggregates(const QString& text, RptComponent* ownerBand) {
    QString result = text;
    qsizetype from = 0;
    while (true) {
        const QRegularExpressionMatch match = AggregatePattern().match(result, from);
        if (!match.hasMatch())
            return result;
        const qsizetype close = Closing(result, match.capturedEnd() - 1);
        if (close < 0)
            return result;
        bool whole = false;
        CompileAggregate(result.mid(match.capturedStart(), close - match.capturedStart() + 1), ownerBand,
                         whole);
        const QString call = QStringLiteral("__agg(%1)").arg(m_aggregates.size() - 1);
        result.replace(match.capturedStart(), close - match.capturedStart() + 1, call);
        from = match.capturedStart() + call.size();
    }
}

QVariant RptEvaluator::Evaluate(const RptExpression& expression) {
    switch (expression.Type()) {
    case RptExpression::Kind::Literal:
        return expression.Literal();
    case RptExpression::Kind::Field: {
        RptDataSource* source = Source(expression.Source());
        if (!source)
            throw EKvnError(QStringLiteral("Nieznane źródło danych \"%1\"").arg(expression.Source()));
        return source->Value(expression.Field());
    }
    case RptExpression::Kind::Name: {
        QVariant value;
        if (!ResolveValue(expression.Name(), value))
            throw EKvnError(QStringLiteral("Nieznana nazwa \"%1\" w raporcie").arg(expression.Name()));
        return value;
    }
    case RptExpression::Kind::Aggregate:
        return expression.Aggregate()->Value();
    case RptExpression::Kind::TotalPages:
        return TotalPages > 0 ? QVariant(TotalPages) : QVariant(TotalPagesMarker);
    case RptExpression::Kind::Script:
        return m_host->Call(expression.Function());
    }
    return {};
}

QVariant RptEvaluator::Evaluate(const QString& text, RptComponent* ownerBand) {
    return Evaluate(*Compile(text, ownerBand));
}

const std::vector<RptEvaluator::TextPart>& RptEvaluator::Parts(RptComponent& object) {
    CompiledText& compiled = m_texts[&object];
    if (compiled.content != object.Content() || (compiled.parts.empty() && !object.Content().isEmpty())) {
        compiled.parts = Split(object.Content(), object.Parent());
        compiled.content = object.Content();
    }
    return compiled.parts;
}

std::vector<RptEvaluator::TextPart> RptEvaluator::Split(const QString& content, RptComponent* ownerBand) {
    std::vector<TextPart> parts;
    QString literal;
    qsizetype i = 0;
    while (i < content.size()) {
        const QChar c = content.at(i);
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        int depth = 0;
        QChar quote;
        qsizetype end = -1;
        for (qsizetype j = i; j < content.size(); ++j) {
            const QChar d = content.at(j);
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
                continue;
            }
            if (d == u'\'' || d == u'"')
                quote = d;
            else if (d == u'[')
                ++depth;
            else if (d == u']' && --depth == 0) {
                end = j;
                break;
            }
        }
        if (end < 0)
            throw EKvnError(QStringLiteral("brak nawiasu \"]\" w tekście \"%1\"").arg(content));
        if (!literal.isEmpty())
            parts.push_back({literal, nullptr});
        literal.clear();
        parts.push_back({QString(), Compile(content.mid(i + 1, end - i - 1), ownerBand)});
        i = end + 1;
    }
    if (!literal.isEmpty())
        parts.push_back({literal, nullptr});
    return parts;
}

QString RptEvaluator::ExpandText(RptComponent& object) {
    const std::vector<TextPart>& parts = Parts(object);
    const QString picture = RptSchema::FindAttribute(object.Schema(), QStringLiteral("format"))
                                ? object.Attr(QStringLiteral("format"))
                                : QString();
    const bool html =
        object.Element() == QStringLiteral("richtext") || object.AttrFlag(QStringLiteral("html"));
    QString result;
    for (const TextPart& part : parts) {
        if (!part.expression) {
            result += part.literal;
            continue;
        }
        const QString text = Display(Evaluate(*part.expression), picture);
        result += html && text != TotalPagesMarker ? text.toHtmlEscaped() : text;
    }
    return result;
}

void RptEvaluator::RunEvent(RptComponent& object, const QString& attribute) {
    if (!RptSchema::FindAttribute(object.Schema(), attribute) || object.Attr(attribute).isEmpty())
        return;
    const auto key = qMakePair(&object, attribute);
    auto found = m_events.find(key);
    if (found == m_events.end())
        found = m_events.insert(key, m_host->CompileEvent(object.Attr(attribute)));
    m_host->Call(found.value(), &object);
}

QString RptEvaluator::Display(const QVariant& value, const QString& picture) {
    if (!value.isValid() || value.isNull())
        return {};
    if (IsNumber(value)) {
        if (!picture.isEmpty())
            return KvnFormat::FormatFloat(picture, value.toDouble());
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return KvnFormat::FloatToText(value.toDouble());
        return value.toString();
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
        if (KvnDateDisplay::IsEmpty(value.toDate()))
            return {};
        return picture.isEmpty() ? KvnFormat::DateToText(value.toDate())
                                 : KvnFormat::FormatDateTime(picture, AsDateTime(value));
    case QMetaType::QDateTime:
        if (KvnDateDisplay::IsEmpty(value.toDateTime()))
            return {};
        return picture.isEmpty() ? KvnFormat::DateTimeToText(value.toDateTime())
                                 : KvnFormat::FormatDateTime(picture, value.toDateTime());
    case QMetaType::QTime:
        return picture.isEmpty()
                   ? KvnFormat::TimeToText(value.toTime())
                   : KvnFormat::FormatDateTime(picture, QDateTime(QDate(1899, 12, 30), value.toTime()));
    default:
        return value.toString();
    }
}

RptDataSource* RptEvaluator::Source(const QString& name) const {
    return m_report.DataSource(name);
}

bool RptEvaluator::ResolveValue(const QString& name, QVariant& value) {
    const QString upper = name.toUpper();
    if (upper == QStringLiteral("PAGE")) {
        value = Page;
        return true;
    }
    if (upper == QStringLiteral("TOTALPAGES")) {
        value = TotalPages;
        return true;
    }
    if (upper == QStringLiteral("LINE")) {
        value = Line;
        return true;
    }
    if (upper == QStringLiteral("DATE")) {
        value = KvnClock::Instance().Now().date();
        return true;
    }
    if (upper == QStringLiteral("TIME")) {
        value = KvnClock::Instance().Now().time();
        return true;
    }
    if (RptComponent* variable = m_variables.value(upper)) {
        value = VariableValue(*variable);
        return true;
    }
    if (m_report.OnGetValue) {
        QVariant asked;
        m_report.OnGetValue(name, asked);
        if (asked.isValid()) {
            value = asked;
            return true;
        }
    }
    return false;
}

QVariant RptEvaluator::VariableValue(RptComponent& variable) {
    const QString expression = variable.Attr(QStringLiteral("expression"));
    if (expression.isEmpty())
        return variable.Attr(QStringLiteral("value"));
    return Evaluate(expression, nullptr);
}

RptScriptName RptEvaluator::Resolve(const QString& name) {
    // The script engine keeps what it was given for a source, an object or a function.
    const QString upper = name.toUpper();
    RptScriptName found;
    if (m_report.DataSource(name)) {
        found.kind = RptScriptName::Kind::Source;
        found.name = m_report.DataSource(name)->UserName();
        return found;
    }
    if (RptComponent* object = m_objects.value(upper)) {
        found.kind = RptScriptName::Kind::Object;
        found.object = object;
        return found;
    }
    bool library = false;
    Library(upper, {}, library);
    if (library || upper == QStringLiteral("__AGG") || m_report.HasFunction(name)) {
        found.kind = RptScriptName::Kind::Function;
        found.name = upper;
        return found;
    }
    const bool system = upper == QStringLiteral("PAGE") || upper == QStringLiteral("TOTALPAGES") ||
                        upper == QStringLiteral("LINE") || upper == QStringLiteral("DATE") ||
                        upper == QStringLiteral("TIME");
    // The language's own globals (Math, String, JSON ...) before the window is asked.
    if (!system && !m_variables.contains(upper) && m_host->IsGlobal(name))
        return found;
    if (!ResolveValue(name, found.value))
        return found;
    found.kind = RptScriptName::Kind::Value;
    return found;
}

QVariant RptEvaluator::Call(const QString& function, const QVariantList& args) {
    if (function == QStringLiteral("__AGG")) {
        const qsizetype index = args.value(0).toLongLong();
        if (index < 0 || index >= qsizetype(m_aggregates.size()))
            return {};
        return m_aggregates[size_t(index)]->Value();
    }
    bool known = false;
    QVariant result = Library(function, args, known);
    if (known)
        return result;
    if (!m_report.OnUserFunction)
        throw EKvnError(QStringLiteral("Funkcja %1 nie ma obsługi").arg(function));
    return m_report.OnUserFunction(function, args);
}

QVariant RptEvaluator::Library(const QString& upperName, const QVariantList& args, bool& known) {
    known = true;
    const auto text = [&args](int i) { return args.value(i).toString(); };
    const auto number = [&args](int i) { return args.value(i).toDouble(); };
    if (upperName == QStringLiteral("IIF"))
        return args.value(0).toBool() ? args.value(1) : args.value(2);
    if (upperName == QStringLiteral("ROUND")) {
        const double scale = std::pow(10.0, args.value(1).toInt());
        const double value = number(0) * scale;
        return (value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5)) / scale;
    }
    if (upperName == QStringLiteral("FORMATFLOAT"))
        return KvnFormat::FormatFloat(text(0), number(1));
    if (upperName == QStringLiteral("FORMATDATETIME"))
        return KvnFormat::FormatDateTime(text(0), AsDateTime(args.value(1)));
    if (upperName == QStringLiteral("FORMAT"))
        return Display(args.value(1), text(0));
    if (upperName == QStringLiteral("COPY"))
        return text(0).mid(args.value(1).toInt() - 1, args.size() > 2 ? args.value(2).toInt() : -1);
    if (upperName == QStringLiteral("UPPERCASE"))
        return text(0).toUpper();
    if (upperName == QStringLiteral("LOWERCASE"))
        return text(0).toLower();
    if (upperName == QStringLiteral("TRIM"))
        return text(0).trimmed();
    if (upperName == QStringLiteral("LENGTH"))
        return text(0).size();
    if (upperName == QStringLiteral("POS"))
        return text(1).indexOf(text(0)) + 1;
    if (upperName == QStringLiteral("DATETOSTR"))
        return KvnFormat::DateToText(AsDateTime(args.value(0)).date());
    if (upperName == QStringLiteral("DATETIMETOSTR"))
        return KvnFormat::DateTimeToText(AsDateTime(args.value(0)));
    if (upperName == QStringLiteral("YEAROF"))
        return AsDateTime(args.value(0)).date().year();
    if (upperName == QStringLiteral("MONTHOF"))
        return AsDateTime(args.value(0)).date().month();
    if (upperName == QStringLiteral("DAYOF"))
        return AsDateTime(args.value(0)).date().day();
    if (upperName == QStringLiteral("INCDAY"))
        return AsDateTime(args.value(0)).addDays(args.value(1).toInt());
    known = false;
    return {};
}
