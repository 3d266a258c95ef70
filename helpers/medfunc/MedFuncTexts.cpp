#include "helpers/medfunc/MedFuncTexts.h"

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncSql.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnFormat.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const TKvnProgram* Program() {
    return TKvnProgram::Current();
}

// The text after the first occurrence of the marker, or nothing when it does not occur.
bool CutAfter(QString& text, const QString& marker) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return false;
    text = text.mid(at + marker.size());
    return true;
}

void AddAttribute(QString& rest, QString& result, const QString& attribute, const QString& caption) {
    if (!CutAfter(rest, attribute + QStringLiteral("=\"")))
        return;
    const qsizetype end = rest.indexOf(u'"');
    AddText(result, QStringLiteral(", "), caption + (end < 0 ? rest : rest.left(end)));
}

int Digits(const QJsonValue& value) {
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : 0;
}

// Numbers may come as JSON numbers or as their text.
double Number(const QJsonValue& value) {
    if (value.isDouble())
        return value.toDouble();
    bool ok = false;
    const double number = value.toString().trimmed().replace(u',', u'.').toDouble(&ok);
    return ok ? number : 0;
}

void ReadMeasurement(const QString& kind, const QJsonObject& data, TPomiaryPacjenta& result) {
    if (kind == QLatin1String("PCK")) {
        result.Skurczowe = Digits(data.value(QStringLiteral("skurczowe")));
        result.Rozkurczowe = Digits(data.value(QStringLiteral("rozkurczowe")));
        result.Puls = Digits(data.value(QStringLiteral("puls")));
        result.Arytmia = data.value(QStringLiteral("arytmia")).toString() == QLatin1String("T")
                             ? QStringLiteral("Arytmia")
                             : QString();
    } else if (kind == QLatin1String("CKR")) {
        result.Cukier = Digits(data.value(QStringLiteral("cukier")));
    } else if (kind == QLatin1String("MSA")) {
        result.Masa = Number(data.value(QStringLiteral("masa")));
        result.Wzrost = Digits(data.value(QStringLiteral("wzrost")));
        result.BMI = result.Wzrost > 0
                         ? RoundValue(result.Masa / (double(result.Wzrost) * result.Wzrost / 10000.0), 2)
                         : 0;
    } else if (kind == QLatin1String("TMP")) {
        result.Temperatura = Number(data.value(QStringLiteral("temperatura")));
    } else if (kind == QLatin1String("TYT")) {
        result.Tyton = data.value(QStringLiteral("tyton")).toString();
    }
}

} // namespace

QString OpisLozka(TKvnSqlQuery* given, int bedKey) {
    if (bedKey < 1)
        return {};
    std::unique_ptr<TKvnSqlQuery> owned;
    TKvnSqlQuery& query = FinSql::Use(given, owned);
    FinSql::Open(query, {QStringLiteral("SELECT budynek, lokal, numer FROM Lozka WHERE klucz = :klucz")},
                 {bedKey});
    return FinSql::Text(query, QStringLiteral("budynek")) + QStringLiteral(", sala ") +
           FinSql::Text(query, QStringLiteral("lokal")) + QStringLiteral(", łóżko ") +
           FinSql::Text(query, QStringLiteral("numer"));
}

QString OpisPrzepustki(TKvnSqlQuery* given, int passKey) {
    if (passKey < 1)
        return {};
    std::unique_ptr<TKvnSqlQuery> owned;
    TKvnSqlQuery& query = FinSql::Use(given, owned);
    if (!FinSql::Open(query,
                      {QStringLiteral(
                          "SELECT data_od, do_kiedy, data_do FROM PrzepustkiOddzialu WHERE klucz = :klucz")},
                      {passKey}))
        return {};
    const QString dateFormat =
        Program() ? Program()->Formats.ReadAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"))
                  : QString();
    const QString picture = dateFormat + QStringLiteral(" HH:nn");
    const auto time = [&](const char* column) {
        return KvnFormat::FormatDateTime(picture,
                                         FinSql::Value(query, QString::fromLatin1(column)).toDateTime());
    };
    QString text = QStringLiteral("Przepustka od ") + time("data_od");
    const QDateTime back = FinSql::Value(query, QStringLiteral("data_do")).toDateTime();
    if (back.isValid() && back > KvnDays::ToDateTime(0))
        return text + QStringLiteral(" do ") + time("data_do");
    return text + QStringLiteral(", powrót ") + time("do_kiedy");
}

QString OpisProblemowNFZ(const QString& answer) {
    QString rest = answer;
    QString result;
    while (CutAfter(rest, QStringLiteral("nfz:problem")) || CutAfter(rest, QStringLiteral("<problem"))) {
        AddAttribute(rest, result, QStringLiteral("kod"), QStringLiteral("Kod: "));
        AddAttribute(rest, result, QStringLiteral("opis"), QStringLiteral("Opis: "));
    }
    return TranslatePolish(result, false);
}

QString SlownikTypowPobytow() {
    if (!Program())
        return {};
    QStringList lines;
    for (const QString& line :
         TextToLines(Program()->Params.SectionText(QStringLiteral("TypyPobytowSzpitalnych")))) {
        QString rest = line;
        const QString code = CutToken(rest, u';');
        lines << code + u'=' + CutToken(rest, u';');
    }
    return LinesToText(lines);
}

int DlugoscTypuPobytu(const QString& code) {
    const QString wanted = code.trimmed();
    if (wanted.isEmpty() || !Program())
        return 0;
    for (const QString& line :
         TextToLines(Program()->Params.SectionText(QStringLiteral("TypyPobytowSzpitalnych")))) {
        QString rest = line;
        if (CutToken(rest, u';').trimmed() != wanted)
            continue;
        CutToken(rest, u';');
        return CutToken(rest, u';').trimmed().toInt();
    }
    return 0;
}

QString OpisWiekuZycia(int years, int months, int days) {
    if (years == 0 && months == 0 && days >= 1 && days <= 7)
        return QString::number(days) + QStringLiteral(" dzień życia");
    if (years == 0 && months == 0 && days > 7)
        return QString::number(days / 7 + 1) + QStringLiteral(" tydzień życia");
    if (years == 0 && months > 0)
        return QString::number(months) + QStringLiteral(" miesiąc życia");
    if (years > 0)
        return QString::number(years) + QStringLiteral(" rok życia");
    return {};
}

void DaneInstalacjiNFZ(int installationKey, QString& branch, QString& number, QString& longNumber,
                       QString& providerCode, QString& email) {
    branch.clear();
    number.clear();
    longNumber.clear();
    providerCode.clear();
    email.clear();
    int ownFirm = 0;
    if (const TKvnProgram* program = Program()) {
        branch = program->Variables.ReadAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"));
        number = program->Variables.ReadAsString(QStringLiteral("Firma"), QStringLiteral("InstalacjaRUM"));
        longNumber =
            program->Variables.ReadAsString(QStringLiteral("Firma"), QStringLiteral("InstalacjaRUMDlugi"));
        ownFirm = program->Variables.ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0);
    }
    const auto query = NewQuery();
    if (FinSql::Open(*query, {QStringLiteral("SELECT KOD_SWIADCZ, KORMAIL FROM Firmy WHERE klucz = :klucz")},
                     {ownFirm})) {
        providerCode = FinSql::Text(*query, QStringLiteral("KOD_SWIADCZ"));
        email = FinSql::Text(*query, QStringLiteral("KORMAIL"));
    }
    if (installationKey <= 0 ||
        !FinSql::Open(*query,
                      {QStringLiteral("SELECT I.oddzial, I.numer, I.dlugi_numer, I.kod_swiadcz, F.KorMail"),
                       QStringLiteral("FROM Instalacje_NFZ I LEFT JOIN Firmy F ON F.klucz = I.wlasciciel"),
                       QStringLiteral("WHERE I.klucz = :klucz")},
                      {installationKey}))
        return;
    branch = FinSql::Text(*query, QStringLiteral("oddzial"));
    number = FinSql::Text(*query, QStringLiteral("numer"));
    longNumber = FinSql::Text(*query, QStringLiteral("dlugi_numer"));
    if (const QString code = FinSql::Text(*query, QStringLiteral("kod_swiadcz")); !code.isEmpty())
        providerCode = code;
    if (const QString mail = FinSql::Text(*query, QStringLiteral("KorMail")); !mail.isEmpty())
        email = mail;
}

TPomiaryPacjenta PomiaryPacjenta(int stay, int unit, int visit) {
    TPomiaryPacjenta result;
    const auto query = NewQuery();
    // Oldest first, so that the latest measurement of each kind is the one left standing.
    FinSql::Open(*query,
                 {QStringLiteral("SELECT rodzaj, Dane FROM Pomiary_pacjentow"),
                  QStringLiteral("WHERE COALESCE(pobyt, 0) = :pobyt AND COALESCE(zaklad, 0) = :zaklad"),
                  QStringLiteral("AND COALESCE(Wizyta, 0) = :wizyta ORDER BY UTWORZONO, KLUCZ")},
                 {stay, unit, visit});
    for (query->First(); !query->Eof(); query->Next()) {
        const QJsonDocument document =
            QJsonDocument::fromJson(FinSql::Text(*query, QStringLiteral("Dane")).toUtf8());
        if (document.isObject())
            ReadMeasurement(FinSql::Text(*query, QStringLiteral("rodzaj")).trimmed(), document.object(),
                            result);
    }
    return result;
}
