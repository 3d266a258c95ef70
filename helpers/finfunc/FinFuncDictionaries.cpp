#include "helpers/finfunc/FinFuncDictionaries.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnDictionaryHooks.h"
#include "framework/text/KvnFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/FinFuncSql.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

using Row = const TKvnSqlQuery&;
using LineOf = std::function<QString(Row)>;

QString Text(Row row, const char* column) {
    return FinSql::Text(row, QString::fromLatin1(column));
}

QString Converted(Row row, const char* column) {
    return TranslatePolish(Text(row, column), false);
}

QString Name(Row row) {
    return Converted(row, "nazwa");
}

// key=text with the key as stored and the converted name.
LineOf KeyName(const char* key) {
    return [key](Row row) { return Text(row, key) + u'=' + Name(row); };
}

QStringList Lines(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params,
                  const LineOf& line) {
    FinSql::Open(query, sql, params);
    QStringList lines;
    for (query.First(); !query.Eof(); query.Next())
        lines << line(query);
    return lines;
}

// Lines of rows already read, picked by a test.
QStringList Pick(TKvnSqlQuery& query, const std::function<bool(Row)>& test, const LineOf& line) {
    QStringList lines;
    for (query.First(); !query.Eof(); query.Next()) {
        if (test(query))
            lines << line(query);
    }
    return lines;
}

const TKvnParamList* ProgramParams() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? &program->Params : nullptr;
}

// During the system-data load the list being filled holds the parameters the program will get;
// otherwise they are the program's.
const TKvnParamList* ParamsWith(const TKvnParamList& target, const QString& section) {
    return target.IsSection(section) ? &target : ProgramParams();
}

QStringList SectionLines(const TKvnParamList& target, const QString& section) {
    const TKvnParamList* params = ParamsWith(target, section);
    return params ? TextToLines(params->SectionText(section)) : QStringList();
}

bool Occurs(const QString& part, const QString& list) {
    return !part.isEmpty() && list.contains(part);
}

const QString kListA =
    QStringLiteral("U.UWP;U.USK;U.URH;U.UDD;U.UOK;C.311;C.319;C.325;C.327;C.312;C.313;C.314;"
                   "C.321;C.322");
const QString kListB =
    QStringLiteral("U.UWP;U.USK;U.URH;U.UDD;U.UOK;Z.111;Z.112;C.311;C.319;C.325;C.327;C.312;"
                   "C.313;C.314;C.321;C.322;Z.151;Z.152;I.DLG;I.NUS");

const QStringList kBasicRegisters = {
    QStringLiteral("C=Naliczenia okresowe"),       QStringLiteral("K=Dokumenty kasowe"),
    QStringLiteral("B=Dokumenty bankowe"),         QStringLiteral("I=Dokumenty inne (PK)"),
    QStringLiteral("F=Przeksięgowania faktur"),    QStringLiteral("DDM=Dodatki mieszkaniowe"),
    QStringLiteral("BO=Bilans otwarcia (import)"), QStringLiteral("KR=Korekty"),
    QStringLiteral("-=Dokumenty windykacyjne")};

const QStringList kSettlementKinds = {
    QStringLiteral("C_CZM=Opłata miesięczna"),  QStringLiteral("C_FKT=Faktury czynszowe"),
    QStringLiteral("C_WCZ=Udział członkowski"), QStringLiteral("C_WBD=Wkład budowlany"),
    QStringLiteral("C_WMS=Wkład mieszkaniowy"), QStringLiteral("C_DWJ=Do wyjaśnienia")};

class FinancialDictionaries {
public:
    FinancialDictionaries(TKvnParamList& target, int entity) : m_target(target), m_entity(entity) {}

    void Run() {
        Payroll();
        Absences();
        Housing();
        Settlements();
        if (m_entity > 0)
            Banks();
    }

private:
    void Set(const QString& section, const QStringList& lines) {
        m_target.SetSection(section, lines, aplmClear);
    }

    QStringList Rows(const QStringList& sql, const LineOf& line, const QVariantList& params = {}) {
        return Lines(*m_query, sql, params, line);
    }

    // The payroll dictionaries of Slowniki_placowe read in one statement, each by its type.
    void PayrollDictionaries(const std::vector<std::pair<QString, QString>>& sections) {
        std::map<QString, QStringList> lines;
        QVariantList types;
        QStringList marks;
        for (const auto& [section, type] : sections) {
            lines[type];
            types << type;
            marks << QStringLiteral(":typ%1").arg(types.size());
        }
        const LineOf line = KeyName("ident");
        FinSql::Open(*m_query,
                     {QStringLiteral("SELECT typ, ident, nazwa FROM Slowniki_placowe"),
                      QStringLiteral("WHERE typ IN (%1) ORDER BY typ, ident").arg(marks.join(u','))},
                     types);
        for (m_query->First(); !m_query->Eof(); m_query->Next()) {
            const auto found = lines.find(Text(*m_query, "typ").trimmed());
            if (found != lines.end())
                found->second << line(*m_query);
        }
        for (const auto& [section, type] : sections)
            Set(section, lines[type]);
    }

    void Payroll() {
        PayrollDictionaries({{QStringLiteral("GrupyStanowisk"), QStringLiteral("GST")},
                             {QStringLiteral("StanowiskaPracownicze"), QStringLiteral("STN")},
                             {QStringLiteral("FunkcjePracownicze"), QStringLiteral("FNK")},
                             {QStringLiteral("TypyDokumentowKadrowych"), QStringLiteral("DKD")}});
        Set(QStringLiteral("RodzajeUmow"),
            Rows({QStringLiteral("SELECT klucz, nazwa FROM Def_angazy ORDER BY nazwa_PL, nazwa")},
                 KeyName("klucz")));
        Set(QStringLiteral("ListyPlac"),
            Rows({QStringLiteral("SELECT klucz, nazwa FROM Def_list_plac ORDER BY nazwa_PL, nazwa")},
                 KeyName("klucz")));
        Set(QStringLiteral("ListyPlacOstWersje"),
            Rows({QStringLiteral("SELECT D.klucz, D.nazwa FROM Def_list_plac D"),
                  QStringLiteral(
                      "WHERE D.Wersja = (SELECT MAX(X.Wersja) FROM Def_list_plac X WHERE X.Klucz = D.Klucz)"),
                  QStringLiteral("ORDER BY D.nazwa_PL, D.nazwa")},
                 KeyName("klucz")));
        const auto byIdent = [this](const char* table) {
            return Rows(
                {QStringLiteral("SELECT ident, nazwa FROM %1 ORDER BY ident").arg(QLatin1String(table))},
                KeyName("ident"));
        };
        Set(QStringLiteral("DefiniowaneDaneWyplat"), byIdent("Elem_def_listy_plac"));
        Set(QStringLiteral("DefiniowaneDaneAngazy"), byIdent("Elem_angazy"));
        Set(QStringLiteral("DefiniowaneDaneKartyPracy"), byIdent("Elem_kart_pracy"));
        Set(QStringLiteral("WykazParametrowPlacowych"), byIdent("Parametry_Placowe"));

        const QString bonus = QStringLiteral("WP.ST");
        const LineOf typed = [](Row row) {
            return Text(row, "typ") + u';' + Text(row, "ident") + u'=' + Name(row);
        };
        Set(QStringLiteral("RodzajeDodatkow"),
            Rows({QStringLiteral("SELECT ident, nazwa, typ FROM Rodzaje_dodatkow ORDER BY ident")},
                 KeyName("ident")));
        Set(QStringLiteral("RodzajeDodatkow1"),
            Pick(
                *m_query, [&](Row row) { return Text(row, "typ") != bonus; }, KeyName("ident")));
        Set(QStringLiteral("KodyDodatkow"), Pick(
                                                *m_query, [](Row) { return true; }, typed));
        Set(QStringLiteral("RodzajeStazowego"),
            Pick(
                *m_query, [&](Row row) { return Text(row, "typ") == bonus; }, KeyName("ident")));
        Set(QStringLiteral("RodzajePotracen"),
            Rows({QStringLiteral(
                     "SELECT ident, nazwa, typ FROM Rodzaje_potracen WHERE Wersja = 1 ORDER BY ident")},
                 KeyName("ident")));
        Set(QStringLiteral("KodyPotracen"), Pick(
                                                *m_query, [](Row) { return true; }, typed));
        Set(QStringLiteral("GrafikiPracy"),
            Rows({QStringLiteral(
                     "SELECT klucz, nazwa FROM Grafik WHERE indywidualny = 0 ORDER BY nazwa_PL, nazwa")},
                 KeyName("klucz")));
        Set(QStringLiteral("RodzajeKursow"),
            Rows({QStringLiteral("SELECT ident, nazwa FROM Rodzaje_Kursow ORDER BY nazwa_PL, nazwa")},
                 KeyName("ident")));
        Set(QStringLiteral("RodzajeBadanLekarskich"),
            Rows({QStringLiteral("SELECT ident, nazwa FROM Rodzaje_Badan ORDER BY nazwa_PL, nazwa")},
                 KeyName("ident")));

        Set(QStringLiteral("TypyDyzurow"),
            Rows({QStringLiteral(
                     "SELECT ident, nazwa, inny FROM Slowniki_placowe WHERE typ = 'TDZ' ORDER BY ident")},
                 KeyName("ident")));
        const auto fullTime = [](Row row) { return Text(row, "inny").trimmed() == QLatin1String("E"); };
        Set(QStringLiteral("PraceEtatowe"), Pick(*m_query, fullTime, KeyName("ident")));
        QStringList work;
        for (m_query->First(); !m_query->Eof(); m_query->Next()) {
            const QString line = KeyName("ident")(*m_query);
            if (!fullTime(*m_query)) {
                work << QStringLiteral("P.GR.") + line;
                continue;
            }
            work << QStringLiteral("P.DN.") + line + QStringLiteral(" - dni pracy należne")
                 << QStringLiteral("P.DR.") + line + QStringLiteral(" - dni pracy przepracowane")
                 << QStringLiteral("P.GN.") + line + QStringLiteral(" - godz pracy należne")
                 << QStringLiteral("P.GR.") + line + QStringLiteral(" - godz pracy przepracowane");
        }
        m_workCounters = work;

        Set(QStringLiteral("EwidencjaPomocnicza"),
            Rows({QStringLiteral("SELECT ident, nazwa FROM DefEwidencjiPomocniczej"),
                  QStringLiteral("WHERE Aktywna IS NULL OR Aktywna = 'T' ORDER BY nazwa_PL, nazwa")},
                 KeyName("ident")));
        Set(QStringLiteral("TabliceWyrazen"),
            Rows({QStringLiteral("SELECT Klucz, nazwa FROM TabliceWyrazen WHERE ") +
                      WarunekPodmiotuFinansowegoFirmy(m_entity, {}),
                  QStringLiteral("ORDER BY nazwa_PL, nazwa")},
                 KeyName("Klucz")));
    }

    void Absences() {
        Set(QStringLiteral("RodzajeNieobecnosci"),
            Rows({QStringLiteral(
                     "SELECT Ident, nazwa, rodzaj FROM Rodzaje_nieobecnosci ORDER BY nazwa_PL, nazwa")},
                 KeyName("ident")));
        const auto kind = [](Row row) { return Text(row, "rodzaj").trimmed(); };
        Set(QStringLiteral("UrlopyChorobyDoLiczenia"),
            Pick(
                *m_query, [&](Row row) { return Occurs(kind(row), kListA); }, KeyName("ident")));
        QStringList work = m_workCounters;
        for (m_query->First(); !m_query->Eof(); m_query->Next()) {
            if (!Occurs(kind(*m_query), kListB))
                continue;
            const QString line = KeyName("ident")(*m_query);
            work << QStringLiteral("N.DR.") + line + QStringLiteral(" - dni robocze")
                 << QStringLiteral("N.GR.") + line + QStringLiteral(" - godz robocze");
        }
        Set(QStringLiteral("PracaNieobecnosc"), work);
        Set(QStringLiteral("KodyNieobecnosci"),
            Pick(
                *m_query, [](Row) { return true; },
                [](Row row) { return Text(row, "rodzaj") + u';' + Text(row, "ident") + u'=' + Name(row); }));
        Set(QStringLiteral("KodyDlaRodzajuNieobecnosci"),
            Pick(
                *m_query, [](Row) { return true; },
                [](Row row) { return Text(row, "ident") + u'=' + Text(row, "rodzaj"); }));
    }

    // The condition on a property N that it belongs to the entity.
    QString PropertyCondition() const {
        if (m_entity > 0)
            return QStringLiteral("N.Wspolnota = :entity");
        if (m_entity < 0)
            return QStringLiteral(
                "(N.Wspolnota IS NULL OR N.Wspolnota = 0 OR (N.Wspolnota > 0 AND EXISTS (SELECT 1 FROM "
                "Budowle B2 "
                "JOIN Pomieszczenia P ON P.Budowla = B2.Klucz WHERE B2.Nieruchomosc = N.Klucz AND "
                "P.Rodzaj_wlasnosci = 'SPD')))");
        return QStringLiteral("1 = 1");
    }

    QVariantList EntityParams() const { return m_entity > 0 ? QVariantList{m_entity} : QVariantList{}; }

    static QString PlaceAddress(Row row) {
        QString address = Converted(row, "AdrMiejscowosc").trimmed();
        AddText(address, QStringLiteral(", "), Converted(row, "AdrUlica").trimmed());
        AddText(address, QStringLiteral(" "), Converted(row, "AdrDom").trimmed());
        return address;
    }

    void Housing() {
        const QString condition = PropertyCondition();
        Set(QStringLiteral("Osiedla"),
            Rows(
                {QStringLiteral("SELECT O.klucz, O.ident, O.nazwa FROM Osiedla O"),
                 m_entity == 0
                     ? QString()
                     : QStringLiteral("WHERE EXISTS (SELECT 1 FROM Nieruchomosci N WHERE N.Osiedle = "
                                      "O.Klucz AND ") +
                           condition + u')',
                 QStringLiteral("ORDER BY O.Ident")},
                [](Row row) {
                    return Text(row, "klucz").trimmed() + u'=' + Text(row, "ident").trimmed() +
                           QStringLiteral(" : ") + Name(row);
                },
                EntityParams()));
        const LineOf place = [](Row row) {
            return Text(row, "klucz") + u'=' + Text(row, "ident").trimmed() + QStringLiteral(" : ") +
                   PlaceAddress(row);
        };
        Set(QStringLiteral("Nieruchomosci"),
            Rows({QStringLiteral(
                      "SELECT N.klucz, N.ident, N.AdrMiejscowosc, N.AdrUlica, N.AdrDom FROM Nieruchomosci N"),
                  QStringLiteral("WHERE ") + condition, QStringLiteral("ORDER BY N.Ident")},
                 place, EntityParams()));
        Set(QStringLiteral("Budowle"),
            Rows({QStringLiteral(
                      "SELECT B.klucz, B.ident, B.AdrMiejscowosc, B.AdrUlica, B.AdrDom FROM Budowle B"),
                  QStringLiteral("JOIN Nieruchomosci N ON N.Klucz = B.Nieruchomosc"),
                  QStringLiteral("WHERE ") + condition, QStringLiteral("ORDER BY B.Ident")},
                 place, EntityParams()));

        Set(QStringLiteral("Inne_oplaty_czynszu"),
            Rows({QStringLiteral("SELECT klucz, ident, nazwa FROM Inne_oplaty_czynszu ORDER BY ident")},
                 [](Row row) {
                     return Text(row, "klucz") + u'=' + Text(row, "ident") + QStringLiteral(" : ") +
                            Name(row);
                 }));
        Set(QStringLiteral("Inne_oplaty_czynszu1"),
            Pick(
                *m_query, [](Row) { return true; }, KeyName("klucz")));

        const TKvnParamList* params = ParamsWith(m_target, QStringLiteral("RodzajePojemnikow"));
        Set(QStringLiteral("RodzajePojemnikowNaSmieci"),
            Rows(
                {QStringLiteral(
                    "SELECT klucz, nazwa, rodzaj FROM Pojemniki_na_smieci ORDER BY rodzaj, nazwa_PL, nazwa")},
                [params](Row row) {
                    const QString key = Text(row, "rodzaj");
                    QString kind = QStringLiteral(" ");
                    if (params && params->IsKey(QStringLiteral("RodzajePojemnikow"), key))
                        kind = TranslatePolish(params->ReadAsString(QStringLiteral("RodzajePojemnikow"), key),
                                               false);
                    return Text(row, "klucz") + u'=' + kind + u' ' + Name(row);
                }));
    }

    void Settlements() {
        Set(QStringLiteral("PodstawoweRejestryRozliczeniowe"), kBasicRegisters);
        QString registers = QStringLiteral("SELECT klucz, id, nazwa, typ FROM DefinicjeKasyBanku");
        if (m_entity > 0)
            registers += QStringLiteral(" WHERE Podmiot_finansowy = :entity");
        else if (m_entity < 0)
            registers += QStringLiteral(" WHERE Podmiot_finansowy IS NULL OR Podmiot_finansowy = 0");
        Set(QStringLiteral("PelneRejestryRozliczeniowe"),
            kBasicRegisters + Rows({registers, QStringLiteral("ORDER BY id, nazwa_PL, nazwa")},
                                   KeyName("klucz"), EntityParams()));

        QStringList kinds = kSettlementKinds;
        QStringList settlements = SectionLines(m_target, QStringLiteral("Czynsze_rozliczenia_wzorcowe"));
        QStringList settlementKinds =
            SectionLines(m_target, QStringLiteral("Czynsze_rozliczenia_rodzaj_wzorcowe"));
        Lines(*m_query,
              {QStringLiteral(
                  "SELECT id, typ, rodzaj, nazwa FROM DokumentyPozaCzynszowe ORDER BY nazwa_PL, nazwa")},
              {}, [&](Row row) {
                  const QString type = Text(row, "typ").trimmed();
                  const QString id = Text(row, "id");
                  const QString name = Name(row);
                  QString prefix = QStringLiteral("I_");
                  if (type == QLatin1String("WPL")) {
                      prefix = QStringLiteral("W_");
                      kinds << prefix + id + u'=' + name + QStringLiteral(" (wpłaty)");
                  } else if (type == QLatin1String("WYP")) {
                      prefix = QStringLiteral("Y_");
                      kinds << prefix + id + u'=' + name + QStringLiteral(" (wypłaty)");
                  } else if (type == QLatin1String("INN")) {
                      kinds << prefix + id + u'=' + name;
                  }
                  settlements << prefix + id + u'=' + name;
                  settlementKinds << prefix + id + u'=' + Text(row, "rodzaj");
                  return QString();
              });
        Set(QStringLiteral("RodzajeDokumentowRozliczeniowych"), kinds);
        Set(QStringLiteral("Czynsze_rozliczenia"), settlements);
        Set(QStringLiteral("Czynsze_rozliczenia_rodzaj"), settlementKinds);
    }

    void Banks() {
        FinSql::Open(*m_query, {QStringLiteral("SELECT Bank, Konto FROM Firmy WHERE klucz = :klucz")},
                     {m_entity});
        const QString bank = Text(*m_query, "Bank").trimmed();
        const QString account = Text(*m_query, "Konto").trimmed();
        QStringList lines;
        if (!bank.isEmpty() && !account.isEmpty())
            lines << account + u'=' + TranslatePolish(bank, false);
        Set(QStringLiteral("Banki"), lines);
    }

    TKvnParamList& m_target;
    const int m_entity;
    std::unique_ptr<TKvnSqlQuery> m_query = NewQuery();
    QStringList m_workCounters;
};

// --- NFZ contracts -----------------------------------------------------------------------------

QString ContractKindName(Row row) {
    const TKvnParamList* params = ProgramParams();
    return params ? params->ReadAsString(QStringLiteral("RodzajeUmowNFZ"), Text(row, "RODZAJ_SWIADCZENIA"))
                  : QString();
}

struct ContractSections {
    QStringList all, primary, primary01, hospital;

    // kind: the contract's code of the kind of services.
    void Add(const QString& kind, const QString& line) {
        all << line;
        if (Occurs(kind, QStringLiteral("01;02;05;07;10;13")))
            primary << line;
        if (Occurs(kind, QStringLiteral("01")))
            primary01 << line;
        if (Occurs(kind, QStringLiteral("03;04;06;09;14;15")))
            hospital << line;
    }
};

QString Section(const QString& name, const QStringList& lines) {
    QString text = u'[' + name + QStringLiteral("]\r\n");
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QString ContractLine(Row row) {
    return Text(row, "klucz") + u';' + Text(row, "aneks") + u'=' + Text(row, "numer") + u'.' +
           Text(row, "aneks") + QStringLiteral(" : ") + ContractKindName(row);
}

QString PackageLine(Row row, const QString& firm) {
    const QString ident = Text(row, "Ident");
    const QString key = firm.isEmpty() ? ident : ident + u'|' + firm;
    return key + u'=' + ident + QStringLiteral(" : ") + Name(row);
}

} // namespace

void WczytajSlownikFinansowy(TKvnParamList& target, int entity) {
    FinancialDictionaries(target, entity).Run();
}

QString SlownikiFinansowe() {
    return QStringLiteral(
        "TypyDyzurow;EwidencjaPomocnicza;TabliceWyrazen;RodzajeNieobecnosci;RodzajeUmow;ListyPlac;"
        "ListyPlacOstWersje;UrlopyChorobyDoLiczenia;PracaNieobecnosc;KodyNieobecnosci;"
        "KodyDlaRodzajuNieobecnosci;"
        "PraceEtatowe;RodzajeBadanLekarskich;RodzajeKursow;GrafikiPracy;RodzajePotracen;KodyPotracen;"
        "RodzajeDodatkow;RodzajeDodatkow1;KodyDodatkow;RodzajeStazowego;DefiniowaneDaneAngazy;"
        "DefiniowaneDaneWyplat;WykazParametrowPlacowych;DefiniowaneDaneKartyPracy;GrupyStanowisk;"
        "StanowiskaPracownicze;FunkcjePracownicze;TypyDokumentowKadrowych;Osiedla;Nieruchomosci;Budowle;"
        "Inne_oplaty_czynszu;PodstawoweRejestryRozliczeniowe;PelneRejestryRozliczeniowe;Czynsze_rozliczenia;"
        "Czynsze_rozliczenia_rodzaj;RodzajeDokumentowRozliczeniowych;RodzajePojemnikowNaSmieci");
}

void UstawSlownikiNieruchomosci() {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return;
    const int entity = program->PodmiotFinansowy();
    TKvnParamList loaded;
    WczytajSlownikFinansowy(loaded, entity);
    QStringList names = {QStringLiteral("Osiedla"), QStringLiteral("Nieruchomosci"),
                         QStringLiteral("Budowle"), QStringLiteral("PelneRejestryRozliczeniowe")};
    if (entity > 0)
        names << QStringLiteral("Banki");
    for (const QString& name : names)
        program->SetDictionary({}, name, loaded.SectionText(name), aplmClear);
}

QString SlownikiUmowNFZ(int year) {
    const auto query = NewQuery();
    ContractSections every;
    Lines(*query,
          {QStringLiteral("SELECT klucz, aneks, numer, RODZAJ_SWIADCZENIA FROM Umowy_NFZ WHERE Rok = :rok"),
           QStringLiteral("ORDER BY numer, aneks")},
          {year}, [&every](Row row) {
              every.Add(Text(row, "RODZAJ_SWIADCZENIA").trimmed(), ContractLine(row));
              return QString();
          });
    ContractSections latest;
    QStringList withoutAnnex;
    Lines(*query,
          {QStringLiteral(
               "SELECT U.klucz, U.aneks, U.numer, U.RODZAJ_SWIADCZENIA FROM Umowy_NFZ U WHERE U.Rok = :rok"),
           QStringLiteral(
               "AND U.aneks = (SELECT MAX(X.aneks) FROM Umowy_NFZ X WHERE X.numer = U.numer AND X.Rok = "
               "U.Rok)"),
           QStringLiteral("ORDER BY U.numer, U.aneks")},
          {year}, [&](Row row) {
              latest.Add(Text(row, "RODZAJ_SWIADCZENIA").trimmed(), ContractLine(row));
              withoutAnnex << Text(row, "klucz") + u'=' + Text(row, "numer") + QStringLiteral(" : ") +
                                  ContractKindName(row);
              return QString();
          });
    return Section(QStringLiteral("UmowyNFZ"), every.all) +
           Section(QStringLiteral("OstatnieUmowyNFZ"), latest.all) +
           Section(QStringLiteral("UmowyNFZ_bez_aneksu"), withoutAnnex) +
           Section(QStringLiteral("UmowyNFZ_POZ"), every.primary) +
           Section(QStringLiteral("OstatnieUmowyNFZ_POZ"), latest.primary) +
           Section(QStringLiteral("UmowyNFZ_POZ_01"), every.primary01) +
           Section(QStringLiteral("OstatnieUmowyNFZ_POZ_01"), latest.primary01) +
           Section(QStringLiteral("UmowyNFZ_SZP"), every.hospital) +
           Section(QStringLiteral("OstatnieUmowyNFZ_SZP"), latest.hospital);
}

QString WykazUmowNFZ(int year, int month, int product) {
    const QString holds = QStringLiteral("EXISTS (SELECT 1 FROM Produkty_Umowy P WHERE P.umowa = %1.klucz "
                                         "AND P.aneks = %1.aneks AND P.produkt = "
                                         ":produkt AND P.miesiac = :miesiac)");
    QStringList sql = {
        QStringLiteral("SELECT U.klucz, U.aneks, U.numer, U.RODZAJ_SWIADCZENIA FROM Umowy_NFZ U"),
        QStringLiteral("WHERE U.Rok = :rok AND U.aneks = (SELECT MAX(X.aneks) FROM Umowy_NFZ X WHERE "
                       "X.klucz = U.klucz")};
    QVariantList params = {year};
    if (product > 0) {
        sql << QStringLiteral("AND ") + holds.arg(QStringLiteral("X")) + u')'
            << QStringLiteral("AND ") + holds.arg(QStringLiteral("U"));
        params << product << month << product << month;
    } else {
        sql.last() += u')';
    }
    sql << QStringLiteral("ORDER BY U.numer, U.aneks");
    const auto query = NewQuery();
    return LinesToText(Lines(*query, sql, params, [](Row row) {
        return Text(row, "klucz") + u'=' + Text(row, "numer") + u'.' + Text(row, "aneks") +
               QStringLiteral(" : ") + ContractKindName(row);
    }));
}

// --- Price lists ------------------------------------------------------------------------------------

QString SlownikCennikow(const QString& types, int entity) {
    QStringList sql = {QStringLiteral("SELECT klucz, nazwa FROM CennikiSprzedazy WHERE")};
    QVariantList params;
    if (entity > 0) {
        sql << QStringLiteral("Podmiot_finansowy = :podmiot");
        params << entity;
    } else {
        sql << QStringLiteral("(Podmiot_finansowy IS NULL OR Podmiot_finansowy = 0)");
    }
    QString rest = types;
    QStringList marks;
    for (QString type = CutToken(rest, u';'); !type.isEmpty(); type = CutToken(rest, u';')) {
        marks << QStringLiteral(":typ%1").arg(marks.size());
        params << type;
    }
    if (!marks.isEmpty())
        sql << QStringLiteral("AND Typ IN (") + marks.join(QStringLiteral(", ")) + u')';
    sql << QStringLiteral("ORDER BY nazwa_PL, nazwa");
    const auto query = NewQuery();
    return LinesToText(Lines(*query, sql, params, KeyName("klucz")));
}

QString SlownikCenCennika(int priceList) {
    const auto query = NewQuery();
    return LinesToText(Lines(*query,
                             {QStringLiteral("SELECT klucz, nazwa FROM CenySprzedazy WHERE cennik = :cennik "
                                             "ORDER BY nazwa_PL, nazwa")},
                             {priceList}, KeyName("klucz")));
}

QString SlownikPakietowFirmy(int firmKey, bool withFirm, const QDate& date) {
    if (firmKey <= 0)
        return {};
    const auto query = NewQuery();
    const QString firm = withFirm ? QString::number(firmKey) : QString();
    return LinesToText(Lines(
        *query,
        {QStringLiteral("SELECT PU.Ident, PU.nazwa FROM PakietyUmowy PU, UmowyStale US"),
         QStringLiteral(
             "WHERE US.Firma = :firma AND US.Data_pocz <= :data AND (US.Data_kon IS NULL OR US.Data_kon >= "
             ":data2)"),
         QStringLiteral("AND PU.umowa = US.Klucz AND PU.wersja = US.Wersja ORDER BY PU.Ident")},
        {firmKey, date, date}, [&firm](Row row) { return PackageLine(row, firm); }));
}

QString SlownikPakietowPacjenta(int patientKey, const QDate& date) {
    if (patientKey <= 0)
        return {};
    const auto query = NewQuery();
    return LinesToText(Lines(
        *query,
        {QStringLiteral(
             "SELECT PU.Ident, PU.nazwa, PP.Firma FROM PakietyPacjentow PP, UmowyStale US, PakietyUmowy PU"),
         QStringLiteral(
             "WHERE PP.Pacjent = :pacjent AND PP.Data_od <= :data AND (PP.Data_do IS NULL OR PP.Data_do >= "
             ":data2)"),
         QStringLiteral(
             "AND US.Firma = PP.Firma AND US.Data_pocz <= :data3 AND (US.Data_kon IS NULL OR US.Data_kon >= "
             ":data4)"),
         QStringLiteral(
             "AND PU.umowa = US.Klucz AND PU.wersja = US.Wersja AND PU.Ident = PP.Pakiet ORDER BY PU.Ident")},
        {patientKey, date, date, date, date}, [](Row row) { return PackageLine(row, Text(row, "Firma")); }));
}

void UstawHakiSlownikow() {
    auto& hooks = TKvnDictionaryHooks::Current();
    hooks.WczytajSlownikFinansowy = WczytajSlownikFinansowy;
    hooks.SlownikiFinansowe = SlownikiFinansowe;
    hooks.SlownikiUmowNFZ = SlownikiUmowNFZ;
}

namespace {

// A program that links the dictionaries has them generated at every system-data load; the
// program shell may call UstawHakiSlownikow again at start-up to make that explicit.
[[maybe_unused]] const bool g_hooksInstalled = (UstawHakiSlownikow(), true);

} // namespace
