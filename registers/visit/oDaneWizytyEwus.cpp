#include "registers/visit/oDaneWizyty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnRecordField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncXml.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"

#include <QStringList>
#include <cmath>

namespace {

// Branches whose eWUS login names the provider's type (and, for "SWD", its identifier).
const QStringList kOddzialyZTypem = {
    QStringLiteral("01"), QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"),
    QStringLiteral("08"), QStringLiteral("09"), QStringLiteral("11"), QStringLiteral("12"),
};

bool OddzialNFZ(const QString& oddzial) {
    bool liczba = false;
    const int numer = oddzial.toInt(&liczba);
    return liczba && oddzial.size() == 2 && numer >= 1 && numer <= 16;
}

QString Tekst(const TKvnSqlQuery& rekord, const char* pole) {
    return TranslatePolish(rekord.FieldByName(QString::fromLatin1(pole)).AsString(), false);
}

// The insurance-document fields a dataset may have; the payer, its branch, the country and the
// covered period are not among them.
const QStringList kPolaUbezpieczenia = {
    QStringLiteral("DECYZJA_NR"),
    QStringLiteral("DECYZJA_OD"),
    QStringLiteral("DECYZJA_DO"),
    QStringLiteral("DOK_UBEZP_GMINA"),
    QStringLiteral("DOK_UBEZP_GMINA_ORGAN"),
    QStringLiteral("DOK_UBEZP_FIRMA_KOD"),
    QStringLiteral("DOK_UBEZP_FIRMA_AKRONIM"),
    QStringLiteral("DOK_UBEZP_FIRMA_CWU"),
    QStringLiteral("DOK_UBEZP_TYP_DOKUM"),
    QStringLiteral("DOK_UBEZP_RODZAJ_E"),
    QStringLiteral("DOK_UBEZP_NUMER"),
    QStringLiteral("DOK_UBEZP_DATA_WYST"),
    QStringLiteral("DOK_UBEZP_DATA_OD"),
    QStringLiteral("DOK_UBEZP_DATA_DO"),
    QStringLiteral("DOK_UBEZP_TYTUL_UBEZP"),
    QStringLiteral("DOK_UBEZP_PODMIOT"),
    QStringLiteral("DOK_UBEZP_NPWZ"),
    QStringLiteral("DOK_UBEZP_NAZWA"),
    QStringLiteral("DOK_UBEZP_MIESIAC"),
    QStringLiteral("DOK_UBEZP_ROK"),
    QStringLiteral("DOK_UBEZP_ZUS"),
    QStringLiteral("DOK_UBEZP_ZGLOSZENIE"),
    QStringLiteral("DOK_UBEZP_OSW_TYP"),
    QStringLiteral("DOK_UBEZP_OSW_PDST"),
};

} // namespace

void TobjDaneWizyty::UstawInstalacjeEWUS(int AInstalacjaNFZ) {
    FEwus_ident.clear();
    FEwus_typ.clear();
    if (AInstalacjaNFZ != 0) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        FEwus_NFZ.clear();
        if (db.IsRecord(*query,
                        {QStringLiteral("SELECT oddzial, kod_swiadcz FROM Instalacje_NFZ"),
                         QStringLiteral("WHERE klucz = :klucz")},
                        {AInstalacjaNFZ})) {
            FEwus_NFZ = Tekst(*query, "ODDZIAL").trimmed();
            if (kOddzialyZTypem.contains(FEwus_NFZ)) {
                FEwus_typ = QStringLiteral("SWD");
                FEwus_ident = Tekst(*query, "KOD_SWIADCZ").trimmed();
            }
        }
    } else {
        FEwus_NFZ =
            PodmiotVariables(0).ReadAsString(QStringLiteral("domyslne"), QStringLiteral("KCh")).trimmed();
    }
    if (!OddzialNFZ(FEwus_NFZ))
        throw EKvnError(QStringLiteral("Brak lub błędny oddział NFZ w danych instalacji"));
    if (!kOddzialyZTypem.contains(FEwus_NFZ))
        return;
    if (AInstalacjaNFZ == 0)
        FEwus_typ = PodmiotVariables(0)
                        .ReadAsString(QStringLiteral("Firma"), QStringLiteral("EWUS_TYP"))
                        .trimmed()
                        .toUpper();
    if (FEwus_typ != u"SWD" && FEwus_typ != u"LEK")
        throw EKvnError(QStringLiteral("Brak typu świadczeniodawcy w danych instalacji"));
    if (FEwus_typ == u"SWD") {
        if (AInstalacjaNFZ == 0)
            FEwus_ident = PodmiotVariables(0)
                              .ReadAsString(QStringLiteral("Firma"), QStringLiteral("EWUS_IDENT"))
                              .trimmed();
        if (FEwus_ident.isEmpty())
            throw EKvnError(QStringLiteral("Brak identyfikatora świadczeniodawcy w danych instalacji"));
    }
}

QString TobjDaneWizyty::Ewus_numer_Z_XML(const QString& AXML) {
    return XMLAttrTextNS(AXML, QStringLiteral("ns2"), QStringLiteral("status_cwu_odp"),
                         QStringLiteral("id_operacji"));
}

bool TobjDaneWizyty::Pobierz_EWUS(int APacjent, const QDateTime& AData) {
    if (APacjent <= 0 || !AData.isValid() || AData.date() <= QDate(1899, 12, 30))
        return false;
    const QDateTime poczatek(AData.date(), QTime(0, 0));
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT * FROM Odpowiedzi_ewus"), QStringLiteral("WHERE"),
                      QStringLiteral("  pacjent = :pacjent AND   data_cwu >= :pocz AND data_cwu < :kon AND"),
                      QStringLiteral("  (test_cwu = '11' OR test_cwu = 'OSW' OR test_cwu = 'OSO')"),
                      QStringLiteral("ORDER BY data_cwu DESC")},
                     {APacjent, poczatek, poczatek.addDays(1)}))
        return false;
    FEwus_wartosc = query->FieldByName(QStringLiteral("TEST_CWU")).AsString().trimmed();
    const QDateTime dataCwu = query->FieldByName(QStringLiteral("DATA_CWU")).AsDateTime();
    if (FEwus_wartosc == u"11") {
        const QString dane = query->FieldByName(QStringLiteral("DANE")).AsString();
        FEwus_numer = Ewus_numer_Z_XML(dane);
        FEwus_data_wyst =
            ISOToDateTime(XMLAttrTextNS(dane, QStringLiteral("ns2"), QStringLiteral("status_cwu_odp"),
                                        QStringLiteral("data_czas_operacji")),
                          dataCwu);
        FEwus_tytul_ubezp.clear();
        FEwus_osw_podst.clear();
    } else {
        const TKvnRecordField numer = query->FieldByName(QStringLiteral("NR_OSW"));
        FEwus_numer = numer.IsNull() ? QString() : QString::number(numer.AsInteger());
        FEwus_data_wyst = dataCwu;
        FEwus_tytul_ubezp = Tekst(*query, "DOK_UBEZP_TYTUL_UBEZP");
        FEwus_osw_podst = Tekst(*query, "DOK_UBEZP_OSW_PDST");
    }
    return true;
}

void TobjDaneWizyty::EwusDnia(const QString& APlatnik, const QDateTime& AData, bool ADlaPrywatnych,
                              bool AAutomat) {
    const KvnDataSet& pacjent = *dmPacjenci()->Pacjenci();
    if (!pacjent.Active() || pacjent.IsEmpty())
        return;
    const auto tekst = [&pacjent](const char* pole) {
        return pacjent.FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
    };
    const auto data = [&pacjent](const char* pole) {
        const KvnField& f = pacjent.FieldByName(QString::fromLatin1(pole));
        return f.IsNull() ? QDateTime() : f.AsDateTime();
    };
    // 1. Private stays and visits only where the unit checks them too.
    if (!ADlaPrywatnych && (APlatnik.isEmpty() || APlatnik == u"P"))
        return;
    const QDateTime teraz = KvnClock::Instance().Now();
    // 2. A child without PESEL goes through the insured carer while a newborn.
    const bool zPeselem = !tekst("PESEL").isEmpty();
    if (!zPeselem) {
        const KvnField* opiekun = pacjent.FindField(QStringLiteral("PeselUbezpieczyciela"));
        const QDateTime urodzony = data("DATAURODZENIA");
        if (!opiekun || opiekun->AsString().trimmed().isEmpty() || !urodzony.isValid())
            return;
        const double dni = double(urodzony.msecsTo(teraz)) / 86400000.0;
        if (std::lround(dni) > 180)
            return;
    }
    // 3. Only a day of today without today's answer, by a user who can log in to eWUS.
    if (!AData.isValid() || AData.date() != teraz.date())
        return;
    if (!tekst("TEST_CWU").isEmpty() && data("DATA_CWU").date() == AData.date())
        return;
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program || program->eWUS_usr.isEmpty() || program->eWUS_psw.isEmpty())
        return;
    // 4. and 5.
    if (!AAutomat &&
        !Question(QStringLiteral("Brak lub nieaktualne dane o ubezpieczeniu - eWUŚ\n\r") +
                  (zPeselem ? QStringLiteral("Czy sprawdzić teraz uprawnienia pacjenta ?")
                            : QStringLiteral("Czy sprawdzić teraz uprawnienia opiekuna dziecka ?"))))
        return;
    dmPacjenci()->WeryfikacjaEWUS(program->eWUS_usr, program->eWUS_psw, program->eWUS_idntLek, !AAutomat);
}

void TobjDaneWizyty::DaneZEwusDoDataSeta(KvnDataSet& ADataSet, const QDateTime& AData) {
    const bool potwierdzenie = FEwus_wartosc == u"11";
    const bool oswiadczenie = FEwus_wartosc == u"OSW" || FEwus_wartosc == u"OSO";
    if (!potwierdzenie && !oswiadczenie)
        return;
    const auto pole = [&ADataSet](const char* nazwa) -> KvnField& {
        return ADataSet.FieldByName(QString::fromLatin1(nazwa));
    };
    pole("DOK_UBEZP_TYP_DOKUM").SetAsString(potwierdzenie ? QStringLiteral("W") : QStringLiteral("O"));
    pole("DOK_UBEZP_NUMER").SetAsString(FEwus_numer);
    pole("DOK_UBEZP_DATA_WYST").SetAsDateTime(FEwus_data_wyst);
    if (potwierdzenie) {
        pole("DOK_UBEZP_TYTUL_UBEZP").SetAsString(QStringLiteral("EL"));
    } else {
        pole("DOK_UBEZP_TYTUL_UBEZP").SetAsString(FEwus_tytul_ubezp);
        pole("DOK_UBEZP_OSW_TYP")
            .SetAsString(FEwus_wartosc == u"OSW" ? QStringLiteral("P") : QStringLiteral("O"));
        pole("DOK_UBEZP_OSW_PDST").SetAsString(FEwus_osw_podst);
    }
    const QDateTime dzien(AData.date(), QTime(0, 0));
    pole("DOK_UBEZP_POCZATEK").SetAsDateTime(dzien);
    pole("DOK_UBEZP_KONIEC").SetAsDateTime(dzien);
}

void TobjDaneWizyty::WyczyscUbezpieczenie(KvnDataSet& ds) {
    for (const QString& nazwa : kPolaUbezpieczenia)
        if (KvnField* pole = ds.FindField(nazwa))
            pole->Clear();
}
