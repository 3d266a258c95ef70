#include "helpers/finfunc/FinFunc.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "helpers/nfztests/TestyNFZPola.h"
#include "helpers/nfztests/TestyNFZZapytania.h"
#include "platform/os/KvnClock.h"

using namespace NfzPola;

namespace {

constexpr int kNewbornDays = 180;
// The age of a patient whose birth date is unknown: never a newborn.
constexpr qint64 kUnknownAge = 1000000;
const QString kZeroPesel = QStringLiteral("00000000000");

bool ValidPesel(const QString& pesel) {
    return SumaKontrolnaPesel(pesel, false);
}

qint64 AgeOn(const QDate& birth, const QDate& day) {
    return birth.isValid() ? birth.daysTo(day) : kUnknownAge;
}

QDate LastDayOfPreviousMonth() {
    const QDate today = KvnClock::Instance().Now().date();
    return QDate(today.year(), today.month(), 1).addDays(-1);
}

int PatientKey(const KvnRecordFields& patient) {
    if (Has(patient, QStringLiteral("klucz")))
        return Integer(patient, QStringLiteral("klucz"));
    return Integer(patient, QStringLiteral("pacjent"));
}

void TestNewbornInsurer(const KvnRecordFields& patient, QString& result) {
    const int insurer = Integer(patient, QStringLiteral("ubezpieczyciel"));
    if (insurer == 0) {
        Add(result, QStringLiteral("0007"));
        return;
    }
    if (insurer < 0)
        return;
    TTestyNFZZapytanie query({QStringLiteral("SELECT pesel, typdowodu, dowod FROM Pacjenci"),
                              QStringLiteral("WHERE klucz = :klucz")});
    query.Open({insurer});
    const QString pesel = Trimmed(*query, QStringLiteral("pesel"));
    if (!ValidPesel(pesel))
        Add(result, QStringLiteral("0008"));
    const bool ownPesel = !pesel.isEmpty() && ValidPesel(pesel);
    if (!ownPesel && Text(*query, QStringLiteral("typdowodu")).isEmpty() &&
        Text(*query, QStringLiteral("dowod")).isEmpty())
        Add(result, QStringLiteral("0009"));
}

void TestAdditionalEntitlements(const KvnRecordFields& patient, QString& result) {
    TTestyNFZZapytanie query(
        {QStringLiteral("SELECT * FROM Uprawnienia_dodatkowe"), QStringLiteral("WHERE pacjent = :klucz")});
    query.Open({PatientKey(patient)});
    for (; !query->Eof(); query->Next()) {
        const KvnRecordFields& row = *query;
        if (Text(row, QStringLiteral("UPRAWNIENIE_PO")).isEmpty() ||
            Text(row, QStringLiteral("DOK_PO_NAZWA")).isEmpty() ||
            Text(row, QStringLiteral("dok_po_numer")).isEmpty() ||
            !Day(row, QStringLiteral("DOK_PO_DATA_WYST")).isValid())
            Add(result, QStringLiteral("0013"));
    }
}

// Whether a newborn is identified through the person who insures him.
bool IdentifiedByInsurer(const KvnRecordFields& patient) {
    const int insurer = Integer(patient, QStringLiteral("Ubezpieczyciel"));
    if (insurer < 0)
        return true;
    if (insurer == 0)
        return false;
    QString pesel;
    QString document;
    if (Has(patient, QStringLiteral("UbezpieczycielPesel"))) {
        pesel = Trimmed(patient, QStringLiteral("UbezpieczycielPesel"));
        document = Trimmed(patient, QStringLiteral("UbezpieczycielDowod"));
    } else {
        TTestyNFZZapytanie query(
            {QStringLiteral("SELECT pesel, typdowodu, dowod FROM Pacjenci WHERE  klucz = :kl")});
        query.Open({insurer});
        pesel = Trimmed(*query, QStringLiteral("pesel"));
        document = Trimmed(*query, QStringLiteral("dowod"));
    }
    return (!pesel.isEmpty() && ValidPesel(pesel)) || !document.isEmpty();
}

void TestCarer(const KvnRecordFields& declaration, QString& result) {
    const int carer = Integer(declaration, QStringLiteral("opiekun"));
    if (carer == 0) {
        Add(result, QStringLiteral("1003"));
        return;
    }
    QString symbol;
    QString pesel;
    if (Has(declaration, QStringLiteral("OsobySymbol")) && Has(declaration, QStringLiteral("OsobyPesel"))) {
        symbol = Trimmed(declaration, QStringLiteral("OsobySymbol"));
        pesel = Trimmed(declaration, QStringLiteral("OsobyPesel"));
    } else {
        TTestyNFZZapytanie query(
            {QStringLiteral("SELECT pesel, symbol FROM Osoby "), QStringLiteral("WHERE klucz = :klucz")});
        query.Open({carer});
        symbol = Trimmed(*query, QStringLiteral("symbol"));
        pesel = Trimmed(*query, QStringLiteral("pesel"));
    }
    if (symbol.isEmpty() && pesel.isEmpty())
        Add(result, QStringLiteral("1004"));
    else if (symbol.isEmpty() && !ValidPesel(pesel))
        Add(result, QStringLiteral("1005"));
}

void TestOwnIdentifier(const KvnRecordFields& patient, const KvnRecordFields& declaration,
                       const QDate& checkDay, QString& result) {
    const QString declarationPesel = Trimmed(declaration, QStringLiteral("Pesel"));
    if (!declarationPesel.isEmpty() && declarationPesel != kZeroPesel)
        return;
    const bool newborn = AgeOn(Day(patient, QStringLiteral("DataUrodzenia")), checkDay) <= kNewbornDays;
    if (newborn && IdentifiedByInsurer(patient))
        return;
    const QString nip = Trimmed(declaration, QStringLiteral("frm_nip"));
    const QString country = Trimmed(declaration, QStringLiteral("adrpanstwo"));
    if (nip.isEmpty() && country.isEmpty() &&
        Trimmed(declaration, QStringLiteral("posw_druku_e")).isEmpty() &&
        Trimmed(declaration, QStringLiteral("umowa_ubezp_ind")).isEmpty())
        Add(result, QStringLiteral("1007"));
    const QString documentKind = Trimmed(declaration, QStringLiteral("PacjentTypDowodu"));
    if (nip.isEmpty() && !country.isEmpty() && (documentKind == u"1" || documentKind == u"2"))
        Add(result, QStringLiteral("1021"));
    const bool foreigner = !Trimmed(patient, QStringLiteral("cudztyp")).isEmpty() ||
                           !Trimmed(patient, QStringLiteral("cudztyp2")).isEmpty();
    if (country.size() != 2 && foreigner)
        Add(result, QStringLiteral("1020"));
}

void TestFacility(const KvnRecordFields& declaration, const QString& list, QString& result) {
    const int facility = Integer(declaration, QStringLiteral("placowka"));
    if (facility == 0) {
        Add(result, QStringLiteral("1012"));
    } else {
        QString poz;
        QString pozType;
        QString technical;
        if (Has(declaration, QStringLiteral("KodTechNFZZakladu"))) {
            poz = Trimmed(declaration, QStringLiteral("ZakladPOZ"));
            pozType = Trimmed(declaration, QStringLiteral("ZakladPozTyp"));
            technical = Trimmed(declaration, QStringLiteral("KodTechNFZZakladu"));
        } else {
            TTestyNFZZapytanie query({QStringLiteral("SELECT poz, poz_typ, Kod_oddz_nfz FROM Zaklady "),
                                      QStringLiteral("WHERE klucz = :klucz")});
            query.Open({facility});
            poz = Trimmed(*query, QStringLiteral("poz"));
            pozType = Trimmed(*query, QStringLiteral("poz_typ"));
            technical = Trimmed(*query, QStringLiteral("Kod_oddz_nfz"));
        }
        if (poz != u"T")
            Add(result, QStringLiteral("1013"));
        else if (pozType != list)
            Add(result, QStringLiteral("1014"));
        if (technical.isEmpty())
            Add(result, QStringLiteral("1008"));
    }
    if (Trimmed(declaration, QStringLiteral("AdrKodTeryt")).size() < 7 &&
        Trimmed(declaration, QStringLiteral("adrpanstwo")).isEmpty())
        Add(result, QStringLiteral("1015"));
}

QDate DeclarationEndDay(const KvnRecordFields& declaration, bool monthEnd, const QDate& checkDate) {
    const QDate end = Day(declaration, QStringLiteral("koniec"));
    if (end.isValid() && end > checkDate)
        return end;
    if (!monthEnd)
        return checkDate;
    const QDate checkDay = checkDate.addDays(-1);
    return QDate(checkDay.year(), checkDay.month(), checkDay.daysInMonth());
}

void TestEntitlementStay(const KvnRecordFields& patient, const KvnRecordFields& declaration,
                         QString& result) {
    const int stay = Integer(declaration, QStringLiteral("pobyt_uprawnienia"));
    if (stay <= 0)
        return;
    TTestyNFZZapytanie query(
        {QStringLiteral("SELECT * FROM Pobyty "), QStringLiteral("WHERE klucz = :klucz")});
    query.Open({stay});
    QString codes;
    TestyNFZDokumentuUbezpieczenia(patient, *query, codes);
    if (!codes.isEmpty())
        Add(result, QStringLiteral("1017"));
}

} // namespace

void TestyNFZPacjenta(const KvnRecordFields& patient, QString& result) {
    result.clear();
    const qint64 age = AgeOn(Day(patient, QStringLiteral("DataUrodzenia")), LastDayOfPreviousMonth());
    const bool newborn = age <= kNewbornDays;
    const QString pesel = Trimmed(patient, QStringLiteral("Pesel"));
    const bool validPesel = ValidPesel(pesel);

    const QString surname = Text(patient, QStringLiteral("nazwisko"));
    if (surname.isEmpty())
        Add(result, QStringLiteral("0001"));
    if (surname != u"NN") {
        if (Text(patient, QStringLiteral("imie")).isEmpty())
            Add(result, QStringLiteral("0002"));
        if (!Day(patient, QStringLiteral("DataUrodzenia")).isValid() && validPesel)
            Add(result, QStringLiteral("0003"));
    }
    if (!validPesel && !newborn)
        Add(result, QStringLiteral("0004"));
    if (Text(patient, QStringLiteral("plec")).isEmpty())
        Add(result, QStringLiteral("0005"));
    if ((!validPesel || pesel.isEmpty()) && Text(patient, QStringLiteral("typdowodu")).isEmpty() &&
        Text(patient, QStringLiteral("dowod")).isEmpty() && !newborn)
        Add(result, QStringLiteral("0006"));
    if (newborn)
        TestNewbornInsurer(patient, result);
    if (!Text(patient, QStringLiteral("uprawnienie_po")).isEmpty() &&
        Text(patient, QStringLiteral("dok_po_nazwa")).isEmpty() &&
        Text(patient, QStringLiteral("dok_po_numer")).isEmpty())
        Add(result, QStringLiteral("0010"));
    TestAdditionalEntitlements(patient, result);
    if (Trimmed(patient, QStringLiteral("AdrKodTeryt")).size() < 7 &&
        Trimmed(patient, QStringLiteral("MszKodTeryt")).size() < 7)
        Add(result, QStringLiteral("0011"));
    if (Trimmed(patient, QStringLiteral("KASACHORYCH")).isEmpty())
        Add(result, QStringLiteral("0012"));
}

void TestyNFZDeklaracji(const KvnRecordFields& patient, const KvnRecordFields& declaration, bool monthEnd,
                        QString& result, const QDate& checkDate) {
    result.clear();
    const QDate checkDay = checkDate.addDays(-1);
    const QString list = Trimmed(declaration, QStringLiteral("lista"));
    if (list.isEmpty())
        Add(result, QStringLiteral("1001"));

    const QString patientPesel = Trimmed(patient, QStringLiteral("pesel"));
    const QString declarationPesel = Trimmed(declaration, QStringLiteral("pesel"));
    if (patientPesel != declarationPesel && (!patientPesel.isEmpty() || declarationPesel != kZeroPesel))
        Add(result, QStringLiteral("1002"));

    TestCarer(declaration, result);
    if (list != u"S" && (Trimmed(declaration, QStringLiteral("AdrMiejscowosc")).isEmpty() ||
                         Trimmed(declaration, QStringLiteral("AdrDom")).isEmpty()))
        Add(result, QStringLiteral("1006"));
    TestOwnIdentifier(patient, declaration, checkDay, result);

    if (list == u"S") {
        if (Trimmed(declaration, QStringLiteral("szkola_typ")).isEmpty())
            Add(result, QStringLiteral("1009"));
        if (Trimmed(declaration, QStringLiteral("szkola_typ_plat")).isEmpty())
            Add(result, QStringLiteral("1010"));
        if (Trimmed(declaration, QStringLiteral("szkola_regon")).isEmpty())
            Add(result, QStringLiteral("1011"));
    } else {
        TestFacility(declaration, list, result);
    }

    const QDate birth = Day(declaration, QStringLiteral("DataUrodzenia"));
    if (list == u"O" && Trimmed(patient, QStringLiteral("plec")) == u"M" && birth.isValid() &&
        birth.daysTo(DeclarationEndDay(declaration, monthEnd, checkDate)) >= 62)
        Add(result, QStringLiteral("1016"));
    if (!birth.isValid())
        Add(result, QStringLiteral("1018"));
    const QDate start = Day(declaration, QStringLiteral("poczatek"));
    if (birth.isValid() && start.isValid() && start < birth)
        Add(result, QStringLiteral("1019"));
    TestEntitlementStay(patient, declaration, result);
}
