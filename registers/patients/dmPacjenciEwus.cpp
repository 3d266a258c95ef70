#include "registers/patients/dmPacjenci.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPeriods.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/ewus/dmSAOAP_NFZ.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/medfunc/MedFunc.h"
#include "helpers/windows/gOswiadczeniePacjenta.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"

#include <QScopeGuard>

namespace {

const QString kStan = QStringLiteral("STAN");
const QString kPrzetwarzanie = QStringLiteral("PRZETWARZANIE");

bool Oswiadczenie(const QString& test) {
    return test == u"OSW" || test == u"OSO";
}

QDate Dzien(const KvnField& pole) {
    return pole.IsNull() ? QDate() : pole.AsDateTime().date();
}

} // namespace

void TdmPacjenci::FiltrowanieEwus(const QDateTime& APrz_data, const QDateTime& AWyp_data) {
    m_ewusOd = APrz_data;
    m_ewusDo = AWyp_data;
    const bool okres = APrz_data.isValid() && APrz_data.date() > QDate(1899, 12, 30) && AWyp_data.isValid() &&
                       APrz_data <= AWyp_data;
    if (!m_odpowiedzi->OnFilterRecord) {
        m_odpowiedzi->OnFilterRecord = [this](KvnDataSet& d, bool& accept) {
            const QString test = d.FieldByName(QStringLiteral("TEST_CWU")).AsString().trimmed();
            const QDate dzien = Dzien(d.FieldByName(QStringLiteral("DATA_CWU")));
            const QDateTime polnoc(dzien, QTime(0, 0));
            accept = (test == u"11" || Oswiadczenie(test)) && dzien.isValid() && polnoc >= m_ewusOd &&
                     polnoc <= m_ewusDo;
        };
    }
    m_odpowiedzi->SetFiltered(okres);
    if (m_odpowiedzi->Active())
        m_odpowiedzi->First();
}

void TdmPacjenci::WeryfikacjaEWUS(const QString& ALogin, const QString& APassword, const QString& AIdntLek,
                                  bool AKomunikaty) {
    KvnWaitCursor kursor;
    auto* dane = dynamic_cast<TobjDaneWizyty*>(objDaneWizyty);
    if (!dane)
        throw EKvnError(QStringLiteral("Brak obiektu danych wizyty"));
    int instalacja = 0;
    if (TdmZaklady* zaklady = dane->dmZaklady(); zaklady && MaWiersz(*zaklady->Zaklady()))
        instalacja = zaklady->Zaklady()->FieldByName(QStringLiteral("INSTALACJA_NFZ")).AsInteger();
    dane->UstawInstalacjeEWUS(instalacja);
    const QString lekarz = dane->Ewus_typ() == u"LEK" ? AIdntLek : QString();
    QString pesel = TekstJesliJest(*m_pacjenci, QStringLiteral("PESEL"));
    if (pesel.isEmpty())
        pesel = TekstJesliJest(*m_pacjenci, QStringLiteral("PeselUbezpieczyciela"));

    QString status;
    try {
        SprawdzUbezpieczenieEWUS(ALogin, APassword, dane->Ewus_NFZ(), dane->Ewus_typ(), dane->Ewus_ident(),
                                 lekarz, pesel, status);
    } catch (const EKvnError& e) {
        ShowMsg(QStringLiteral("System e-WUŚ sygnalizuje błąd\n\r\n\r") + DecodePolishEntities(e.Message()));
        return;
    }

    const QDateTime teraz = KvnClock::Instance().Now();
    {
        TKvnParamList& stan = m_pacjenci->KvnDataSetCustomState();
        stan.WriteAsBoolean(kStan, kPrzetwarzanie, true);
        const auto zdejmij = qScopeGuard([&stan] { stan.WriteAsBoolean(kStan, kPrzetwarzanie, false); });
        if (m_pacjenci->State() == KvnDataSetState::Browse)
            m_pacjenci->Edit();
        m_pacjenci->FieldByName(QStringLiteral("TEST_CWU")).SetAsString(status);
        m_pacjenci->FieldByName(QStringLiteral("DATA_CWU")).SetAsDateTime(teraz);
        m_pacjenci->FieldByName(QStringLiteral("UPR_REC")).SetAsString(EWUSOznRec);
        PacjenciZapisz();
    }
    const int pacjent = m_pacjenci->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (!m_odpowiedzi->Active())
        PodlaczTelefonyPacjenta();
    m_odpowiedzi->Append();
    m_odpowiedzi->FieldByName(QStringLiteral("PACJENT")).SetAsInteger(pacjent);
    m_odpowiedzi->FieldByName(QStringLiteral("DATA_CWU")).SetAsDateTime(teraz);
    m_odpowiedzi->FieldByName(QStringLiteral("TEST_CWU")).SetAsString(status);
    m_odpowiedzi->FieldByName(QStringLiteral("DANE")).SetAsString(EWUSOdpowiedz);
    m_odpowiedzi->Post();
    ZapiszSatelite(*m_odpowiedzi);

    const QString nazwisko = EWUSNazwisko;
    const QString imie = EWUSImie;
    if (AKomunikaty || status != u"11")
        ShowMsg(
            nazwisko + u' ' + imie + QStringLiteral("\n\r") +
            (status.isEmpty() ? QStringLiteral("nieokreślony błąd") : OpisStatusuEWUS(status, QString())));
    if (nazwisko.startsWith(QStringLiteral("[KW"))) {
        ShowMsg(nazwisko.mid(9) + u' ' + imie + QStringLiteral("\n\r") + QStringLiteral("KWARANTANNA do ") +
                nazwisko.mid(4, 2) + u' ' + PeriodMonthName(nazwisko.mid(6, 2).toInt()));
    } else if (!EWUSInformacje.isEmpty()) {
        ShowMsg(nazwisko + u' ' + imie + QStringLiteral("\n\r") + EWUSInformacje);
    }
}

void TdmPacjenci::OswiadczeniePacjenta(const QString& ATyp) {
    if (!m_odpowiedzi->Active())
        PodlaczTelefonyPacjenta();
    {
        m_odpowiedzi->DisableControls();
        const auto wlacz = qScopeGuard([this] { m_odpowiedzi->EnableControls(); });
        for (m_odpowiedzi->First(); !m_odpowiedzi->Eof(); m_odpowiedzi->Next()) {
            if (Dzien(m_odpowiedzi->FieldByName(QStringLiteral("DATA_CWU"))) != OswiadczenieData)
                continue;
            if (Oswiadczenie(m_odpowiedzi->FieldByName(QStringLiteral("TEST_CWU")).AsString().trimmed()))
                throw EKvnError(QStringLiteral("Jest już oswiadczenie na wskazany dzień"));
            break;
        }
    }
    const int numer = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_POBYT"));
    const QDateTime data(OswiadczenieData, QTime(0, 0));
    const QDate dzienStatusu = Dzien(m_pacjenci->FieldByName(QStringLiteral("DATA_CWU")));
    if (!dzienStatusu.isValid() || dzienStatusu <= OswiadczenieData) {
        TKvnParamList& stan = m_pacjenci->KvnDataSetCustomState();
        stan.WriteAsBoolean(kStan, kPrzetwarzanie, true);
        const auto zdejmij = qScopeGuard([&stan] { stan.WriteAsBoolean(kStan, kPrzetwarzanie, false); });
        if (m_pacjenci->State() == KvnDataSetState::Browse)
            m_pacjenci->Edit();
        m_pacjenci->FieldByName(QStringLiteral("TEST_CWU")).SetAsString(ATyp);
        m_pacjenci->FieldByName(QStringLiteral("DATA_CWU")).SetAsDateTime(data);
        PacjenciZapisz();
    }
    m_odpowiedzi->Append();
    m_odpowiedzi->FieldByName(QStringLiteral("PACJENT"))
        .SetAsInteger(m_pacjenci->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    m_odpowiedzi->FieldByName(QStringLiteral("DATA_CWU")).SetAsDateTime(data);
    m_odpowiedzi->FieldByName(QStringLiteral("TEST_CWU")).SetAsString(ATyp);
    m_odpowiedzi->FieldByName(QStringLiteral("NR_OSW")).SetAsInteger(numer);
    m_odpowiedzi->FieldByName(QStringLiteral("DOK_UBEZP_OSW_PDST")).SetAsString(OswiadczeniePodstawa);
    m_odpowiedzi->FieldByName(QStringLiteral("DOK_UBEZP_TYTUL_UBEZP")).SetAsString(OswiadczenieTytul);
    m_odpowiedzi->FieldByName(QStringLiteral("TELEFONICZNIE"))
        .SetAsString(OswiadczenieTelefonicznie ? QStringLiteral("T") : QStringLiteral("N"));
    m_odpowiedzi->Post();
    ZapiszSatelite(*m_odpowiedzi);
}

void TdmPacjenci::UsunOswiadczenie() {
    if (!m_odpowiedzi->Active() || m_odpowiedzi->IsEmpty())
        return;
    const QString test = m_odpowiedzi->FieldByName(QStringLiteral("TEST_CWU")).AsString().trimmed();
    if (!Oswiadczenie(test))
        return;
    const int pacjent = m_odpowiedzi->FieldByName(QStringLiteral("PACJENT")).AsInteger();
    const QDateTime data = m_odpowiedzi->FieldByName(QStringLiteral("DATA_CWU")).AsDateTime();
    const KvnField& numer = m_odpowiedzi->FieldByName(QStringLiteral("NR_OSW"));
    const QString numerTekst = numer.IsNull() ? QString() : QString::number(numer.AsInteger());
    {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        if (db.IsRecord(*query,
                        {QStringLiteral("SELECT FIRST 1 1 FROM RuchPrzychodni"),
                         QStringLiteral("WHERE Pacjent = :pacjent AND Dok_ubezp_typ_dokum = 'O' AND"),
                         QStringLiteral("  Dok_ubezp_data_wyst = :data AND Dok_ubezp_numer = :numer")},
                        {pacjent, data, numerTekst}))
            throw EKvnError(QStringLiteral("Oświadczenie jest przypisane do wizyty w gabinecie"));
    }
    m_odpowiedzi->Delete();
    ZapiszSatelite(*m_odpowiedzi);

    const QDate dzienStatusu = Dzien(m_pacjenci->FieldByName(QStringLiteral("DATA_CWU")));
    if (dzienStatusu != data.date() ||
        m_pacjenci->FieldByName(QStringLiteral("TEST_CWU")).AsString().trimmed() != test)
        return;
    QVariant nowyTest;
    QVariant nowaData;
    {
        // The newest remaining answer, whatever filter the list has on.
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        if (db.IsRecord(*query,
                        {QStringLiteral("SELECT FIRST 1 Test_cwu, Data_cwu FROM Odpowiedzi_ewus"),
                         QStringLiteral("WHERE Pacjent = :pacjent"),
                         QStringLiteral("ORDER BY Data_cwu DESC")},
                        {pacjent})) {
            nowyTest = query->FieldByName(QStringLiteral("TEST_CWU")).AsString().trimmed();
            nowaData = query->FieldByName(QStringLiteral("DATA_CWU")).AsDateTime();
        }
    }
    TKvnParamList& stan = m_pacjenci->KvnDataSetCustomState();
    stan.WriteAsBoolean(kStan, kPrzetwarzanie, true);
    const auto zdejmij = qScopeGuard([&stan] { stan.WriteAsBoolean(kStan, kPrzetwarzanie, false); });
    if (m_pacjenci->State() == KvnDataSetState::Browse)
        m_pacjenci->Edit();
    m_pacjenci->FieldByName(QStringLiteral("TEST_CWU")).SetValue(nowyTest);
    m_pacjenci->FieldByName(QStringLiteral("DATA_CWU")).SetValue(nowaData);
    PacjenciZapisz();
}

QString TdmPacjenci::KompletUwagPacjenta() {
    if (!m_pacjenci->Active() || m_pacjenci->IsEmpty() ||
        m_pacjenci->FieldByName(QStringLiteral("KLUCZ")).AsInteger() == 0)
        return {};
    const KvnDataSet& d = *m_pacjenci;
    const QDate dzis = KvnClock::Instance().Now().date();
    QString uwagi;
    const auto dodaj = [&uwagi](const QString& tekst) { AddText(uwagi, QStringLiteral(", "), tekst); };

    const TKvnProgram* program = TKvnProgram::Current();
    if (program && program->Variables.ReadAsBoolean(QStringLiteral("Firma"), QStringLiteral("POZ"), false)) {
        // A declaration exists when its calculated date or description is filled.
        const auto jestDeklaracja = [&d](const char* rodzaj) {
            return DataJesliJest(d, QStringLiteral("Deklaracja%1Data").arg(QLatin1String(rodzaj)))
                       .isValid() ||
                   !TekstJesliJest(d, QStringLiteral("Deklaracja%1Opis").arg(QLatin1String(rodzaj)))
                        .isEmpty();
        };
        const bool lekarz = jestDeklaracja("Lekarza");
        const bool pielegniarka = jestDeklaracja("Pielegniarki");
        const bool polozna = jestDeklaracja("Poloznej");
        const bool szkola = jestDeklaracja("Szkola");
        // An infant is a child in its first two calendar months, counted as the patient's age.
        bool niemowle = false;
        if (const KvnField* ur = d.FindField(QStringLiteral("DATAURODZENIA")); ur && !ur->IsNull()) {
            const QDate urodzony = ur->AsDateTime().date();
            qint64 lata = 0;
            qint64 miesiace = 0;
            if (urodzony.isValid() && urodzony <= dzis) {
                LataIMiesiaceMiedzy(dzis, urodzony, lata, miesiace);
                niemowle = lata == 0 && miesiace < 2;
            }
        }
        if (!lekarz && !pielegniarka && !polozna && !szkola)
            dodaj(QStringLiteral("BRAK DEKLARACJI"));
        else if (!szkola && (!lekarz || !pielegniarka ||
                             (!polozna && (TekstJesliJest(d, QStringLiteral("PLEC")) == u"K" || niemowle))))
            dodaj(QStringLiteral("BRAK KOMPLETU DEKLARACJI"));
        if (LogiczneJesliJest(d, QStringLiteral("SaUwagiDeklaracji")))
            dodaj(QStringLiteral("SĄ UWAGI DO DEKLARACJI"));
        if (LogiczneJesliJest(d, QStringLiteral("OdrzuconeDeklaracje")))
            dodaj(QStringLiteral("SĄ DEKLARACJE ODRZUCONE PRZEZ NFZ"));
        if (LogiczneJesliJest(d, QStringLiteral("NieaktywnyOpiekun")))
            dodaj(QStringLiteral("NIEAKTUALNY OPIEKUN(-KA)"));
    }
    if (const KvnField* waznosc = d.FindField(QStringLiteral("UBEZPWAZNOSC"));
        waznosc && !waznosc->IsNull()) {
        const QDate koniec = waznosc->AsDateTime().date();
        if (koniec.isValid() && koniec > QDate(1899, 12, 30)) {
            if (dzis >= koniec)
                dodaj(QStringLiteral("MINĘŁA WAŻNOŚĆ UBEZPIECZENIA"));
            else if (dzis.addDays(14) >= koniec)
                dodaj(QStringLiteral("UBEZPIECZENIE STRACI WAŻNOŚĆ ZA DNI ") +
                      QString::number(dzis.daysTo(koniec)));
        }
    }
    if (LogiczneJesliJest(d, QStringLiteral("SaPakiety")))
        dodaj(QStringLiteral("POSIADA PAKIET(-Y) MEDYCZNE"));
    if (!TekstJesliJest(d, QStringLiteral("PoprawnyPesel")).isEmpty())
        dodaj(QStringLiteral("BŁĘDNY PESEL"));
    if (!TekstJesliJest(d, QStringLiteral("UWAGI")).isEmpty())
        dodaj(QStringLiteral("SĄ UWAGI DO PACJENTA"));
    return uwagi;
}
