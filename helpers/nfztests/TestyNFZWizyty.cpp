#include "framework/program/KvnParamList.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "helpers/nfztests/TestyNFZPola.h"
#include "helpers/nfztests/TestyNFZZapytania.h"
#include "platform/os/KvnClock.h"

using namespace NfzPola;

namespace {

const QStringList kServicesSql{
    QStringLiteral("SELECT SP.*, S.symbol, S.SprawdzanieDeklaracji, S.schem_krotn,"),
    QStringLiteral("  Z.wsk_daty_swiadczen AS WskDatySwiadczenia"),
    QStringLiteral("FROM Swiadczenia_pacjenta SP"),
    QStringLiteral("  LEFT JOIN Swiadczenia S ON S.klucz = SP.swiadczenie"),
    QStringLiteral("  LEFT JOIN Zaklady Z ON Z.klucz = SP.zaklad"),
    QStringLiteral("WHERE SP.DoKasy = 'T' AND SP.pobyt = :pobyt")};

// Tests every service row; each code is reported once. False when there was no row.
bool TestServices(TTestyNFZZapytanie& query, const QVariantList& params, const QString& diagnosis,
                  const QDate& start, const QDate& end, QString& result) {
    if (!query.Open(params))
        return false;
    for (; !query->Eof(); query->Next()) {
        QString codes;
        TestyNFZSwiadczen(*query, diagnosis, codes, start, end);
        AddNew(result, codes);
    }
    return true;
}

// The entitlement rows of a visit or stay, each tested; without rows the visit or stay row itself.
void TestEntitlementRow(const KvnRecordFields& patient, const KvnRecordFields& row, QString& result) {
    QString codes;
    TestyNFZUbezpieczenia(patient, row, codes);
    AddAll(result, codes);
}

bool ReferralRequired(int unit) {
    TTestyNFZZapytanie query(
        {QStringLiteral("SELECT dane FROM Zaklady"), QStringLiteral("WHERE klucz = :klucz")});
    if (!query.Open({unit}))
        return false;
    const TKvnParamList settings(Text(*query, QStringLiteral("dane")));
    return settings.ReadAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("SkierowanieWymagalne"), false);
}

bool VisitHasProcedures(int stay, int visit, int unit) {
    TTestyNFZZapytanie query(
        {QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE"),
         QStringLiteral("  EXISTS(SELECT 1 FROM Historia H, Procedury PR"),
         QStringLiteral("    WHERE H.pobyt = :pobyt AND H.wizyta = :wizyta AND H.zaklad = :zaklad AND"),
         QStringLiteral(
             "      PR.klucz = H.procedura AND PR.NFZ = 'T' AND COALESCE(PR.Aktywna, 'T') = 'T' AND"),
         QStringLiteral("      (H.DoKasy = 'T' OR PR.typ = 'L') AND"),
         QStringLiteral(
             "      NOT EXISTS(SELECT 1 FROM JGP_AOS_obce_procedury J WHERE J.historia = H.klucz)) OR"),
         QStringLiteral("  EXISTS(SELECT 1 FROM JGP_AOS_obce_procedury J"),
         QStringLiteral("    WHERE J.pobyt = :pobyt2 AND J.wizyta = :wizyta2 AND J.zaklad = :zaklad2)")});
    return query.Open({stay, visit, unit, stay, visit, unit});
}

bool InHospitalOn(int patient, const QDate& day) {
    TTestyNFZZapytanie query({QStringLiteral("SELECT klucz"), QStringLiteral("FROM DANERUCHUSZPITALNEGO "),
                              QStringLiteral("WHERE"), QStringLiteral("  pacjent = :pacjent AND "),
                              QStringLiteral("  prz_data <= :data1 AND "),
                              QStringLiteral(" (wyp_data >= :data2 OR wyp_data IS NULL) AND"),
                              QStringLiteral("  COALESCE(anulowano, '') <> 'T' ")});
    // The movement covers the day when it began by its end and ended not before its start.
    return query.Open({patient, day.addDays(1).startOfDay().addMSecs(-1), day.startOfDay()});
}

QStringList IcfLines(const QString& text) {
    QStringList lines;
    for (QString line : text.trimmed().split(u'\n', Qt::SkipEmptyParts)) {
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

void TestIcf(const KvnRecordFields& stay, QString& result) {
    const QStringList admission = IcfLines(Text(stay, QStringLiteral("ICF_ROZP")));
    const QStringList discharge = IcfLines(Text(stay, QStringLiteral("ICF_ZAK")));
    const auto anyBad = [](const QStringList& lines) {
        for (const QString& line : lines)
            if (KodPrzedOstatniaKropka(line).isEmpty())
                return true;
        return false;
    };
    if (anyBad(admission))
        Add(result, QStringLiteral("5201"));
    if (anyBad(discharge))
        Add(result, QStringLiteral("5202"));
    bool differ = admission.size() != discharge.size();
    for (qsizetype i = 0; !differ && i < admission.size(); ++i)
        differ = KodPrzedOstatniaKropka(admission[i]) != KodPrzedOstatniaKropka(discharge[i]);
    if (differ)
        Add(result, QStringLiteral("5203"));
}

void TestTumour(const KvnRecordFields& ward, QString& result) {
    const bool tis = Trimmed(ward, QStringLiteral("nwt_tis")) == u"T";
    const auto given = [&](const char* name) { return !Trimmed(ward, QLatin1String(name)).isEmpty(); };
    const bool tnm[3] = {given("nwt_tumor"), given("nwt_nodules"), given("nwt_metastases")};
    const bool grade = given("nwt_stopien");
    const bool other[3] = {given("nwt_i_nazwa"), given("nwt_i_wynik"), given("nwt_i_stadium")};
    const bool anyTnm = tnm[0] || tnm[1] || tnm[2];
    const bool anyOther = other[0] || other[1] || other[2];
    if (!tis && !anyTnm && !grade && !anyOther)
        return;
    const bool onlyTis = tis && !anyTnm && !grade && !anyOther;
    const bool onlyTnm = !tis && tnm[0] && tnm[1] && tnm[2] && !grade && !anyOther;
    const bool onlyGrade = !tis && !anyTnm && grade && !anyOther;
    const bool onlyOther = !tis && !anyTnm && !grade && other[0] && other[1] && other[2];
    if (!(onlyTis || onlyTnm || onlyGrade || onlyOther))
        Add(result, QStringLiteral("5205"));
}

// The entitlements must cover the stay without gaps; the rows up to the first gap are tested.
void TestStayEntitlements(const KvnRecordFields& patient, const KvnRecordFields& stay, const QDate& admission,
                          const QDate& end, QString& result) {
    TTestyNFZZapytanie query({QStringLiteral("SELECT * FROM Uprawnienia"),
                              QStringLiteral("WHERE pobyt = :pobyt AND wizyta = 0"),
                              QStringLiteral("ORDER BY DOK_UBEZP_POCZATEK")});
    if (!query.Open({Integer(stay, QStringLiteral("klucz"))})) {
        TestEntitlementRow(patient, stay, result);
        return;
    }
    bool gap = false;
    bool first = true;
    QDate previousEnd;
    for (; !query->Eof(); query->Next()) {
        const QDate from = Day(*query, QStringLiteral("DOK_UBEZP_POCZATEK"));
        gap = first ? !from.isValid() || from > admission
                    : !previousEnd.isValid() || from != previousEnd.addDays(1);
        TestEntitlementRow(patient, *query, result);
        if (gap)
            break;
        first = false;
        previousEnd = Day(*query, QStringLiteral("DOK_UBEZP_KONIEC"));
    }
    if (!gap && previousEnd.isValid() && previousEnd < end)
        gap = true;
    if (gap)
        Add(result, QStringLiteral("5003"));
}

void TestStayProcedures(int stay, const QDate& admission, const QDate& end, QString& result) {
    TTestyNFZZapytanie query(
        {QStringLiteral("SELECT H.data, O.Symbol, O.Typ_personelu, O.Grupa"),
         QStringLiteral("FROM Historia H"), QStringLiteral("  JOIN Procedury PR ON PR.klucz = H.procedura"),
         QStringLiteral("  LEFT JOIN Osoby O ON O.klucz = H.osoba"),
         QStringLiteral("WHERE H.pobyt = :pobyt AND PR.NFZ = 'T' AND COALESCE(PR.Aktywna, 'T') = 'T' AND"),
         QStringLiteral("  (H.DoKasy = 'T' OR PR.typ = 'L')")});
    if (!query.Open({stay})) {
        Add(result, QStringLiteral("5006"));
        return;
    }
    bool outside = false;
    bool staff = false;
    for (; !query->Eof(); query->Next()) {
        const QDate day = Day(*query, QStringLiteral("data"));
        outside = outside || !day.isValid() || day < admission || day > end;
        staff = staff || Trimmed(*query, QStringLiteral("Symbol")).isEmpty() ||
                Trimmed(*query, QStringLiteral("Typ_personelu")).isEmpty() ||
                Trimmed(*query, QStringLiteral("Grupa")).isEmpty();
    }
    if (outside)
        Add(result, QStringLiteral("5007"));
    if (staff)
        Add(result, QStringLiteral("5204"));
}

void TestWardUnits(int stay, QString& result) {
    TTestyNFZZapytanie query({QStringLiteral("SELECT Z.NrJednostki, Z.kod_oddz_nfz, O.Prz_data "),
                              QStringLiteral("FROM RuchOddzialowy O, Zaklady Z "),
                              QStringLiteral("WHERE Z.klucz = O.zaklad AND O.pobyt = :pb "),
                              QStringLiteral("ORDER BY O.Prz_data")});
    query.Open({stay});
    bool unit = false;
    bool technical = false;
    for (; !query->Eof(); query->Next()) {
        unit = unit || Trimmed(*query, QStringLiteral("NrJednostki")).isEmpty();
        technical = technical || Trimmed(*query, QStringLiteral("kod_oddz_nfz")).isEmpty();
    }
    if (unit)
        Add(result, QStringLiteral("5020"));
    if (technical)
        Add(result, QStringLiteral("5021"));
}

bool VisitDuringStay(int patient, const QDate& admission, const QDate& end) {
    TTestyNFZZapytanie query(
        {QStringLiteral("SELECT FIRST 1 klucz FROM RuchPrzychodni"),
         QStringLiteral("WHERE pacjent = :pacjent AND COALESCE(anulowano, '') <> 'T' AND"),
         QStringLiteral("  prz_data >= :data1 AND prz_data <= :data2")});
    return query.Open({patient, admission.startOfDay(), end.startOfDay()});
}

} // namespace

void TestyNFZWizyty(const KvnRecordFields& patient, const KvnRecordFields& visit, QString& result) {
    result.clear();
    if (Trimmed(visit, QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")) == u"P") {
        Add(result, QStringLiteral("4001"));
        return;
    }
    const int visitKey = Integer(visit, QStringLiteral("klucz"));
    const int stay = Integer(visit, QStringLiteral("pobyt"));
    const int unit = Integer(visit, QStringLiteral("zaklad"));
    const QDate day = Day(visit, QStringLiteral("prz_data"));

    if (Trimmed(visit, QStringLiteral("KodSwiadczMZ")).isEmpty() &&
        Trimmed(visit, QStringLiteral("KodSwiadczMZ3")).isEmpty())
        Add(result, QStringLiteral("4002"));
    if (Trimmed(visit, QStringLiteral("zKod_VII")).isEmpty())
        Add(result, QStringLiteral("4003"));
    if (Trimmed(visit, QStringLiteral("zKod_NFZ")).isEmpty())
        Add(result, QStringLiteral("4004"));
    if (ReferralRequired(unit) &&
        !InList(Trimmed(visit, QStringLiteral("podstawa")), QStringLiteral("S;K;P;G;O")))
        Add(result, QStringLiteral("4024"));

    TTestyNFZZapytanie entitlements({QStringLiteral("SELECT * FROM Uprawnienia"),
                                     QStringLiteral("WHERE pobyt = :pobyt AND wizyta = :wizyta")});
    if (entitlements.Open({stay, visitKey})) {
        for (; !entitlements->Eof(); entitlements->Next())
            TestEntitlementRow(patient, *entitlements, result);
    } else {
        TestEntitlementRow(patient, visit, result);
    }
    QString referral;
    TestyNFZSkierowania(visit, false, referral);
    AddAll(result, referral);

    if (Integer(visit, QStringLiteral("Prz_osoba")) == 0)
        Add(result, QStringLiteral("4010"));
    else
        TestOsoby(Trimmed(visit, QStringLiteral("Prz_osoba_symbol")),
                  Trimmed(visit, QStringLiteral("Prz_osoba_typ_personelu")),
                  Trimmed(visit, QStringLiteral("Prz_osoba_pesel")), QStringLiteral("4011"),
                  QStringLiteral("4012"), result);
    const QString diagnosis = Trimmed(visit, QStringLiteral("ChorobaZas1"));
    if (diagnosis.isEmpty())
        Add(result, QStringLiteral("4020"));
    else if (!PoprawnyKodICD10(diagnosis, false))
        Add(result, QStringLiteral("4021"));
    if (!VisitHasProcedures(stay, visitKey, unit))
        Add(result, QStringLiteral("4022"));

    TTestyNFZZapytanie services(QStringList(kServicesSql) << QStringLiteral("  AND SP.wizyta = :wizyta"));
    if (!TestServices(services, {stay, visitKey}, diagnosis, day, day, result))
        Add(result, QStringLiteral("3001"));
    if (InHospitalOn(Integer(visit, QStringLiteral("pacjent")), day))
        Add(result, QStringLiteral("4101"));
}

void TestyNFZPobytu(const KvnRecordFields& patient, const KvnRecordFields& stay, const KvnRecordFields& ward,
                    QString& result, const KvnRecordFields& hospitalMovement) {
    result.clear();
    if (Trimmed(stay, QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")) == u"P") {
        Add(result, QStringLiteral("5001"));
        return;
    }
    const int stayKey = Integer(stay, QStringLiteral("klucz"));
    const QDateTime admitted = Moment(hospitalMovement, QStringLiteral("prz_data"));
    const QDateTime discharged = Moment(hospitalMovement, QStringLiteral("wyp_data"));
    const QDate admission = admitted.date();
    QDate end = discharged.date();
    if (!end.isValid() || end < admission)
        end = KvnClock::Instance().Now().date();

    if (Trimmed(ward, QStringLiteral("KodSwiadczMZ")).isEmpty() &&
        Trimmed(ward, QStringLiteral("KodSwiadczMZ3")).isEmpty())
        Add(result, QStringLiteral("5002"));
    if (NumerKsiegiZakladu(Integer(stay, QStringLiteral("zgl_zaklad"))) == 0)
        Add(result, QStringLiteral("5009"));
    if (Trimmed(stay, QStringLiteral("zgl_tryb")).isEmpty())
        Add(result, QStringLiteral("5010"));
    if (discharged.isValid() && Trimmed(hospitalMovement, QStringLiteral("wyp_tryb")).isEmpty())
        Add(result, QStringLiteral("5011"));
    if (discharged.isValid() && discharged < admitted)
        Add(result, QStringLiteral("5019"));
    if (Integer(stay, QStringLiteral("zgl_osoba")) == 0)
        Add(result, QStringLiteral("5012"));
    else
        TestOsoby(Trimmed(stay, QStringLiteral("OsobySymbol")),
                  Trimmed(stay, QStringLiteral("OsobyTypPersonelu")),
                  Trimmed(stay, QStringLiteral("OsobyPesel")), QStringLiteral("5013"), QStringLiteral("5014"),
                  result);

    TestStayEntitlements(patient, stay, admission, end, result);

    const QString diagnosis = Trimmed(ward, QStringLiteral("ChorobaZas1"));
    if (diagnosis.isEmpty())
        Add(result, QStringLiteral("5004"));
    else if (!PoprawnyKodICD10(diagnosis, true))
        Add(result, QStringLiteral("5005"));
    for (const char* column : {"ChorobaWsp1", "ChorobaWsp2", "ChorobaWsp3"}) {
        const QString code = Trimmed(ward, QLatin1String(column));
        if (!code.isEmpty() && !PoprawnyKodICD10(code, true)) {
            Add(result, QStringLiteral("5015"));
            break;
        }
    }
    const QString death = Trimmed(hospitalMovement, QStringLiteral("PrzZgonu1"));
    const bool died = Trimmed(hospitalMovement, QStringLiteral("wyp_tryb")) == u"9";
    if (death.isEmpty() && died)
        Add(result, QStringLiteral("5017"));
    if (!death.isEmpty() && !died)
        Add(result, QStringLiteral("5018"));
    if (!death.isEmpty() && !PoprawnyKodICD10(death, true))
        Add(result, QStringLiteral("5016"));

    QString referral;
    TestyNFZSkierowania(stay, true, referral);
    AddAll(result, referral);
    const QString mode = Trimmed(stay, QStringLiteral("zgl_tryb"));
    const QString basis = Trimmed(stay, QStringLiteral("podstawa"));
    if ((mode == u"D" || basis == u"D") && mode != basis)
        Add(result, QStringLiteral("5101"));
    TestWardUnits(stayKey, result);
    TestStayProcedures(stayKey, admission, end, result);

    TTestyNFZZapytanie services(kServicesSql);
    if (!TestServices(services, {stayKey}, diagnosis, admission, end, result))
        Add(result, QStringLiteral("5008"));
    if (VisitDuringStay(Integer(patient, QStringLiteral("klucz")), admission, end))
        Add(result, QStringLiteral("4101"));
    TestIcf(stay, result);
    TestTumour(ward, result);
}
