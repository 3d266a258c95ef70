#include "clinic/dmSwiadczeniaPacjenta.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "platform/core/KvnError.h"
#include "registers/RejestrDane.h"

namespace {

const QString kKlucz = QStringLiteral("KLUCZ");

QDateTime Dzien(const KvnField& field) {
    return field.IsNull() ? QDateTime() : QDateTime(field.AsDateTime().date(), QTime(0, 0));
}

// Two periods share a day; an open end reaches every later day.
bool Zazebiaja(const QDateTime& od1, const QDateTime& do1, const QDateTime& od2, const QDateTime& do2) {
    const bool przed = do1.isValid() && do1 < od2;
    const bool po = do2.isValid() && do2 < od1;
    return !przed && !po;
}

} // namespace

TdmSwiadczeniaPacjenta::TdmSwiadczeniaPacjenta(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_uprawnienia = NowyZbiorRejestru(this, QStringLiteral("Uprawnienia"), provider);
    m_uprawnienia->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };
    m_uprawnienia->BeforePost = [this](KvnDataSet&) { PrzedZapisem(); };
    m_uprawnienia->AfterPost = [this](KvnDataSet&) { PoZapisie(); };
}

TdmSwiadczeniaPacjenta::~TdmSwiadczeniaPacjenta() = default;

void TdmSwiadczeniaPacjenta::UprawnieniaOtworz(int APobyt, int AWizyta) {
    m_pobyt = APobyt;
    m_wizyta = AWizyta;
    m_okresy.clear();
    m_uprawnienia->Close();
    m_uprawnienia->QuickExecSQL({QStringLiteral("SELECT * FROM Uprawnienia"),
                                 QStringLiteral("WHERE pobyt = :pobyt AND wizyta = :wizyta"),
                                 QStringLiteral("ORDER BY Dok_ubezp_poczatek")},
                                {APobyt, AWizyta});
    for (m_uprawnienia->First(); !m_uprawnienia->Eof(); m_uprawnienia->Next())
        m_okresy[m_uprawnienia->FieldByName(kKlucz).AsInteger()] = {
            Dzien(m_uprawnienia->FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK"))),
            Dzien(m_uprawnienia->FieldByName(QStringLiteral("DOK_UBEZP_KONIEC")))};
    m_uprawnienia->First();
}

void TdmSwiadczeniaPacjenta::UprawnieniaAppend() {
    if (!m_uprawnienia->Active())
        UprawnieniaOtworz(m_pobyt, m_wizyta);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    const int klucz = db.FetchKey(QStringLiteral("DAJ_POBYT"));
    auto query = db.NewQuery();
    const auto oddzial = db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT P.KasaChorych FROM Pobyty PB JOIN Pacjenci P ON P.Klucz = PB.Pacjent"),
         QStringLiteral("WHERE PB.klucz = :pobyt")},
        {m_pobyt}, QStringLiteral("KASACHORYCH"));
    const QString nfz = oddzial ? oddzial->AsString().trimmed() : QString();
    m_uprawnienia->Append();
    m_uprawnienia->FieldByName(kKlucz).SetAsInteger(klucz);
    m_uprawnienia->FieldByName(QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI"))
        .SetAsString(nfz.isEmpty() ? QStringLiteral("P") : QStringLiteral("N"));
    if (!nfz.isEmpty())
        m_uprawnienia->FieldByName(QStringLiteral("DOK_UBEZP_ODDZIAL_NFZ")).SetAsString(nfz);
}

void TdmSwiadczeniaPacjenta::UprawnieniaZapisz() {
    if (Edytowany(*m_uprawnienia))
        m_uprawnienia->Post();
    if (m_uprawnienia->ChangeCount() == 0)
        return;
    WTransakcji(this, [this] { m_uprawnienia->ApplyUpdates(0); });
}

void TdmSwiadczeniaPacjenta::PrzedZapisem() {
    if (ImportZZewnatrz)
        return;
    const KvnDataSet& d = *m_uprawnienia;
    if (d.FieldByName(QStringLiteral("DOK_UBEZP_TYTUL_UBEZP")).AsString().trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak tytułu ubezpieczenia"));
    const QDateTime poczatek = Dzien(d.FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK")));
    const QDateTime koniec = Dzien(d.FieldByName(QStringLiteral("DOK_UBEZP_KONIEC")));
    if (!poczatek.isValid())
        throw EKvnError(QStringLiteral("Brak daty początku uprawnienia"));
    if (koniec.isValid() && koniec < poczatek)
        throw EKvnError(QStringLiteral("Błedne daty początku/końca uprawnienia"));
    if (!koniec.isValid()) {
        if (d.FieldByName(QStringLiteral("DOK_UBEZP_TYP_DOKUM")).AsString().trimmed() == u"W")
            throw EKvnError(QStringLiteral("Brak daty końca uprawnienia"));
        if (!Question(QStringLiteral("Brak daty końca uprawnienia\n\rCzy tak ma pozostać ?")))
            throw EKvnAbort();
    }
    const int klucz = d.FieldByName(kKlucz).AsInteger();
    for (const auto& [inny, okres] : m_okresy)
        if (inny != klucz && Zazebiaja(poczatek, koniec, okres.poczatek, okres.koniec))
            throw EKvnError(QStringLiteral("Okres uprawnienia zazębia się z innym"));
}

void TdmSwiadczeniaPacjenta::PoZapisie() {
    const KvnDataSet& d = *m_uprawnienia;
    m_okresy[d.FieldByName(kKlucz).AsInteger()] = {Dzien(d.FieldByName(QStringLiteral("DOK_UBEZP_POCZATEK"))),
                                                   Dzien(d.FieldByName(QStringLiteral("DOK_UBEZP_KONIEC")))};
}
