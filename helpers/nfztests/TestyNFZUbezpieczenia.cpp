#include "helpers/finfunc/FinFunc.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "helpers/nfztests/TestyNFZPola.h"
#include "helpers/nfztests/TestyNFZZapytania.h"

#include <functional>
#include <vector>

using namespace NfzPola;

namespace {

bool ValidPesel(const QString& pesel) {
    return SumaKontrolnaPesel(pesel, false);
}

QString Dok(const KvnRecordFields& row, const char* suffix) {
    return Trimmed(row, QStringLiteral("dok_ubezp_") + QLatin1String(suffix));
}

bool DokDay(const KvnRecordFields& row, const char* suffix) {
    return Day(row, QStringLiteral("dok_ubezp_") + QLatin1String(suffix)).isValid();
}

// The payer checks; the first that fails ends them.
void TestPayer(const KvnRecordFields& row, QString& result) {
    const QString payer = Dok(row, "typ_instytucji");
    if (payer == u"N" && Dok(row, "oddzial_nfz").isEmpty()) {
        Add(result, QStringLiteral("2001"));
        return;
    }
    if (payer == u"G" && (Dok(row, "gmina").isEmpty() || Dok(row, "gmina_organ").isEmpty())) {
        Add(result, QStringLiteral("2002"));
        return;
    }
    if (payer == u"I" && (Dok(row, "firma_kod").isEmpty() || Dok(row, "firma_akronim").isEmpty() ||
                          Dok(row, "firma_CWU").isEmpty())) {
        Add(result, QStringLiteral("2003"));
        return;
    }
    if (payer.isEmpty())
        Add(result, QStringLiteral("2004"));
}

struct DocumentRule {
    const char* kinds; // empty: any kind
    const char* code;
    std::function<bool(const KvnRecordFields&, bool)> met;
};

const std::vector<DocumentRule>& DocumentRules() {
    static const std::vector<DocumentRule> rules = [] {
        auto has = [](const char* suffix) {
            return [suffix](const KvnRecordFields& r) { return !Dok(r, suffix).isEmpty(); };
        };
        auto day = [](const char* suffix) {
            return [suffix](const KvnRecordFields& r) { return DokDay(r, suffix); };
        };
        const auto number = has("numer");
        const auto name = has("nazwa");
        const auto issuer = has("podmiot");
        const auto from = day("data_od");
        const auto to = day("data_do");
        const auto issued = day("data_wyst");
        const auto employer = [](const KvnRecordFields&, bool employerValid) { return employerValid; };
        auto all = [](std::vector<std::function<bool(const KvnRecordFields&)>> parts) {
            return [parts](const KvnRecordFields& r, bool) {
                for (const auto& part : parts)
                    if (!part(r))
                        return false;
                return true;
            };
        };
        return std::vector<DocumentRule>{
            {"K", "2010", all({number})},
            {"D", "2011", all({number, from, to})},
            {"U", "2012", all({number})},
            {"Z", "2013", all({number, to})},
            {"C", "2029", all({number, from, to, issued})},
            {"B", "2014", all({number, name, issuer, to, issued})},
            {"P", "2015", all({number, from, issued})},
            {"E", "2016", all({has("rodzaj_e"), from, to, issued})},
            {"I", "2017", all({number, issuer, name, issued})},
            {"R", "2021", employer},
            {"U", "2022", employer},
            {"M", "2023", all({number, has("zus")})},
            {"G", "2024", employer},
            {"S", "2025", employer},
            {"N", "2026", all({name, issuer})},
            {"W", "2027", all({number, issued})},
            {"O", "2028", all({number, issued, has("osw_typ"), has("osw_pdst")})},
        };
    }();
    return rules;
}

bool EmployerValid(const KvnRecordFields& row) {
    const QString nip = BezKresekISpacji(Text(row, QStringLiteral("dok_ubezp_nazwa")));
    if (nip.isEmpty())
        return true;
    QString message;
    SprawdzNipUE(QStringLiteral("PL"), nip, message);
    return message.isEmpty();
}

void TestDocumentKind(const KvnRecordFields& row, const QString& kind, QString& result) {
    const bool employerValid = EmployerValid(row);
    for (const DocumentRule& rule : DocumentRules()) {
        if (kind != QLatin1String(rule.kinds))
            continue;
        if (!rule.met(row, employerValid)) {
            Add(result, QLatin1String(rule.code));
            return;
        }
    }
    const QString payer = Dok(row, "typ_instytucji");
    if (payer != u"N" && payer != u"P" && kind.isEmpty())
        Add(result, QStringLiteral("2018"));
}

bool In(const QString& value, std::initializer_list<const char*> values) {
    for (const char* v : values)
        if (value == QLatin1String(v))
            return true;
    return false;
}

bool TitleMismatch(const QString& title, const QString& kind) {
    if (title == u"UE" && !In(kind, {"Z", "B", "C", "P", "E"}))
        return true;
    if (title != u"UE" && In(kind, {"Z", "C", "P", "E"}))
        return true;
    if ((title == u"RP") != (kind == u"L"))
        return true;
    if ((title == u"EL") != (kind == u"W"))
        return true;
    if ((title == u"U" || title.isEmpty()) && !In(kind, {"K", "R", "U", "M", "G", "S", "N", "O"}))
        return true;
    if (title == u"N" && !In(kind, {"D", "O"}))
        return true;
    if (kind == u"D" && title != u"N")
        return true;
    if (In(title, {"EM", "UC", "CH", "IA", "IB"}) && !In(kind, {"O", "I"}))
        return true;
    return In(title, {"AL", "NA", "ZA"}) && kind != u"I";
}

QString ReferringCountry(const KvnRecordFields& row) {
    const int firm = Integer(row, QStringLiteral("skr_firma"));
    if (firm <= 0)
        return QStringLiteral("PL");
    TTestyNFZZapytanie query({QStringLiteral("SELECT typ_swd FROM Firmy WHERE klucz = :kl")});
    query.Open({firm});
    const QString country = Trimmed(*query, QStringLiteral("typ_swd"));
    return country.isEmpty() ? QStringLiteral("PL") : country;
}

QString DiagnosisForServices(const QString& diagnosis) {
    const QString trimmed = diagnosis.trimmed();
    return trimmed.size() < 5 ? trimmed.left(3) : trimmed;
}

bool DeclarationExists(const KvnRecordFields& services, const QString& list) {
    QStringList sql{QStringLiteral("SELECT FIRST 1 D.numer"),
                    QStringLiteral("FROM DeklaracjeNFZ D, DeklaracjeNFZ DX, Pacjenci P "),
                    QStringLiteral("WHERE"),
                    QStringLiteral("  D.pacjent = :pacjent AND P.klucz = D.pacjent AND"),
                    QStringLiteral("  DX.pacjent = D.pacjent AND DX.numer = D.numer")};
    QVariantList params{Integer(services, QStringLiteral("pacjent"))};
    if (list != u"X") {
        sql << QStringLiteral("  AND D.lista = CAST(:lista AS VARCHAR(100))");
        params << list;
    }
    const QDate from = Day(services, QStringLiteral("data_od"));
    const QDate to = Day(services, QStringLiteral("data_do"));
    sql << QStringLiteral("  AND (COALESCE(D.Bledy_nfz, '') = '' OR COALESCE(DX.Bledy_nfz, '') = '')")
        << QStringLiteral("  AND (D.pesel = P.pesel OR DX.pesel = P.pesel OR")
        << QStringLiteral("       (D.pesel = '00000000000' AND COALESCE(P.pesel, '') = ''))")
        << QStringLiteral("  AND D.poczatek <= :data_od")
        << QStringLiteral("  AND (D.koniec >= :data_do OR D.koniec IS NULL OR")
        << QStringLiteral(
               "       (DX.poczatek >= D.poczatek AND (DX.koniec IS NULL OR DX.koniec >= :data_do_x)))");
    params << from << to << to;
    TTestyNFZZapytanie query(sql);
    return query.Open(params);
}

void TestAllowedDiagnoses(const KvnRecordFields& services, const QString& diagnosis, QString& result) {
    TTestyNFZZapytanie query({QStringLiteral("SELECT rozpoznanie FROM Swiadczenia_icd_10 "),
                              QStringLiteral("WHERE swiadczenie = :swiadczenie")});
    if (!query.Open({Integer(services, QStringLiteral("swiadczenie"))}))
        return;
    for (; !query->Eof(); query->Next())
        if (Trimmed(*query, QStringLiteral("rozpoznanie")) == diagnosis)
            return;
    Add(result, QStringLiteral("3010"));
}

} // namespace

void NfzPola::TestOsoby(const QString& symbol, const QString& staffType, const QString& pesel,
                        const QString& incomplete, const QString& badPesel, QString& result) {
    if ((symbol.isEmpty() && pesel.isEmpty()) || staffType.isEmpty() ||
        (staffType == u"11" && symbol.isEmpty()))
        Add(result, incomplete);
    if (!pesel.isEmpty() && !ValidPesel(pesel))
        Add(result, badPesel);
}

void TestyNFZUbezpieczenia(const KvnRecordFields& patient, const KvnRecordFields& entitlement,
                           QString& result) {
    result.clear();
    const QString payer = Dok(entitlement, "typ_instytucji");
    if (payer != u"P" && !In(Dok(entitlement, "tytul_ubezp"), {"UP", "B", "T", "PS", "RM"}) &&
        Dok(entitlement, "typ_dokum").isEmpty())
        Add(result, QStringLiteral("2000"));
    TestPayer(entitlement, result);
    QString document;
    TestyNFZDokumentuUbezpieczenia(patient, entitlement, document);
    AddAll(result, document);
}

void TestyNFZDokumentuUbezpieczenia(const KvnRecordFields& patient, const KvnRecordFields& entitlement,
                                    QString& result) {
    result.clear();
    const QString kind = Dok(entitlement, "typ_dokum");
    TestDocumentKind(entitlement, kind, result);
    const QString title = Dok(entitlement, "tytul_ubezp");
    if (title == u"UE" && Trimmed(patient, QStringLiteral("typdowodu")) != u"3")
        Add(result, QStringLiteral("2020"));
    if (TitleMismatch(title, kind))
        Add(result, QStringLiteral("2019"));
}

void TestyNFZSkierowania(const KvnRecordFields& row, bool hospital, QString& result) {
    result.clear();
    const QString basis = Trimmed(row, QStringLiteral("podstawa"));
    const QString kind = hospital ? Trimmed(row, QStringLiteral("zgl_tryb")) : basis;
    if (kind.isEmpty() && !hospital)
        Add(result, QStringLiteral("2050"));
    const bool referralDate = Day(row, QStringLiteral("skr_data")).isValid();
    const int firm = Integer(row, QStringLiteral("skr_firma"));
    if (In(kind, {"S", "K", "P", "G", "7", "3", "1"})) {
        if (!referralDate)
            Add(result, QStringLiteral("2051"));
        if (firm == 0)
            Add(result, QStringLiteral("2052"));
        else if (Trimmed(row, QStringLiteral("skr_firma_regon")).size() < 9)
            Add(result, QStringLiteral("2053"));
    }
    if (!hospital && !In(basis, {"S", "K", "P", "G"}) &&
        (referralDate || Integer(row, QStringLiteral("skr_zaklad")) != 0 ||
         Integer(row, QStringLiteral("skr_osoba")) != 0 || firm != 0))
        Add(result, QStringLiteral("2054"));
    if (!referralDate)
        return;

    const bool polish = ReferringCountry(row) == u"PL";
    const QString unit = Trimmed(row, QStringLiteral("skr_jedn"));
    if ((unit.size() < 3 || unit.size() > 4) && polish)
        Add(result, QStringLiteral("2056"));
    if (!IsDigitText(unit, false) && !unit.isEmpty())
        Add(result, QStringLiteral("2057"));
    const QString part8 = Trimmed(row, QStringLiteral("skr_jedn_VIII"));
    if (part8.size() != 4 && polish)
        Add(result, QStringLiteral("2058"));
    if (!IsDigitText(part8, false) && !part8.isEmpty())
        Add(result, QStringLiteral("2059"));
    if (Integer(row, QStringLiteral("skr_osoba")) <= 0) {
        if (Trimmed(row, QStringLiteral("skr_lek_nr")).isEmpty() ||
            Trimmed(row, QStringLiteral("skr_lek_tp")).isEmpty())
            Add(result, QStringLiteral("2062"));
        return;
    }
    TestOsoby(Trimmed(row, QStringLiteral("skr_osoba_prawo")),
              Trimmed(row, QStringLiteral("skr_osoba_typ_personelu")),
              Trimmed(row, QStringLiteral("skr_osoba_pesel")), QStringLiteral("2060"), QStringLiteral("2061"),
              result);
}

void TestyNFZSwiadczen(const KvnRecordFields& services, const QString& diagnosis, QString& result,
                       const QDate& periodStart, const QDate& periodEnd) {
    result.clear();
    const QDate from = Day(services, QStringLiteral("data_od"));
    const QDate to = Day(services, QStringLiteral("data_do"));
    const int product = Integer(services, QStringLiteral("produkt"));
    if (product == 0) {
        Add(result, QStringLiteral("3002"));
    } else {
        TTestyNFZZapytanie query(
            {QStringLiteral("SELECT rok FROM Produkty_kontraktu "), QStringLiteral("WHERE klucz = :klucz")});
        query.Open({product});
        const int year = Integer(*query, QStringLiteral("rok"));
        if (year != from.year() && year != to.year())
            Add(result, QStringLiteral("3003"));
    }
    const QString list = Trimmed(services, QStringLiteral("SprawdzanieDeklaracji"));
    if (!list.isEmpty() && !DeclarationExists(services, list))
        Add(result, QStringLiteral("3004"));
    if (Integer(services, QStringLiteral("wyroznik")) == 0)
        Add(result, QStringLiteral("3005"));
    if (Number(services, QStringLiteral("ilosc")) == 0 || Number(services, QStringLiteral("ilosc_rozl")) == 0)
        Add(result, QStringLiteral("3006"));
    const auto within = [&](const QDate& day) {
        return day.isValid() && day >= periodStart && day <= periodEnd;
    };
    if (Trimmed(services, QStringLiteral("WskDatySwiadczenia")) != u"T" && !(within(from) && within(to)))
        Add(result, QStringLiteral("3007"));
    if (Trimmed(services, QStringLiteral("nfz_zgoda_platnika")).isEmpty() !=
        Trimmed(services, QStringLiteral("nfz_zgoda_platnika_typ")).isEmpty())
        Add(result, QStringLiteral("3008"));
    const QString toothType = Trimmed(services, QStringLiteral("stomatologia_typ"));
    const bool surface = In(Trimmed(services, QStringLiteral("stomatologia_kod")), {"L", "P", "O"});
    if ((toothType == u"2" && !surface) || (toothType == u"1" && surface))
        Add(result, QStringLiteral("3011"));
    TestAllowedDiagnoses(services, DiagnosisForServices(diagnosis), result);
}
