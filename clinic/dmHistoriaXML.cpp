#include "clinic/dmHistoriaXML.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncFields.h"

#include <QHash>

namespace {

struct Komunikat {
    const char* opis;
    bool zWynikiem;
};

const QHash<QString, Komunikat>& Komunikaty() {
    static const QHash<QString, Komunikat> komunikaty = {
        {QStringLiteral("WS"), {"Wyslane sprawozdanie", false}},
        {QStringLiteral("PS"), {"Potwierdzone sprawozdanie", true}},
        {QStringLiteral("WR"), {"Wysłane rozliczenie", false}},
        {QStringLiteral("PR"), {"Potwierdzone rozliczenie", true}},
        {QStringLiteral("WD"), {"Wysłana deklaracja", false}},
        {QStringLiteral("PD"), {"Potwierdzona deklaracja", true}},
        {QStringLiteral("WRD"), {"Weryfikacja deklaracji", true}},
        {QStringLiteral("RD"), {"Rozliczenie deklaracji", true}},
        {QStringLiteral("UD"), {"Wczytanie stanu deklaracji z XSP", false}},
        {QStringLiteral("ZG"), {"Dane dla grupera", false}},
        {QStringLiteral("OG"), {"Odpowiedź grupera NFZ", false}},
        {QStringLiteral("RG"), {"Robocze dane grupera systemu", false}},
        {QStringLiteral("WG"), {"Wynik grupera systemu", false}},
    };
    return komunikaty;
}

void Ustaw(TKvnFields& f, const char* name, const QString& value) {
    if (TKvnField* field = f.FindField(QString::fromLatin1(name)); field && f.CanCalculate(field->FieldName))
        field->SetAsString(value);
}

void PozycjeOblicz(TKvnFields& f) {
    const auto komunikat = Komunikaty().constFind(Tekst(f, "OPIS_KOMUNIKATU"));
    QString tresc;
    if (komunikat != Komunikaty().constEnd()) {
        tresc = QString::fromUtf8(komunikat->opis);
        if (komunikat->zWynikiem)
            tresc +=
                Tekst(f, "POPRAWNOSC") == u"T" ? QStringLiteral(" (poprawne)") : QStringLiteral(" (błędne)");
    }
    if (Tekst(f, "HistoriaUsunieta") == u"T")
        tresc += QStringLiteral(" - usunięte");
    Ustaw(f, "TrescKomunikatu", tresc);
    Ustaw(f, "KtoUtworzyl", (Tekst(f, "OsobaNazwisko") + u' ' + Tekst(f, "OsobaImie")).trimmed());
}

} // namespace

TdmHistoriaXML::TdmHistoriaXML(QObject* owner) : QObject(owner) {
    TKvnDataSetProvider* provider = nullptr;
    m_historia = NowyZbiorRejestru(this, QStringLiteral("HistoriaXML"), provider);
    m_historia->AfterOpen = [](KvnDataSet& d) { UstawFormatDaty(d); };

    m_pozycje = NowyZbiorRejestru(this, QStringLiteral("PozycjeHistoriXML"), provider);
    m_pozycje->KvnCalcMode = kvncmOnBoth;
    m_pozycje->SetKvnCalcDependency(
        {QStringLiteral("TrescKomunikatu=OPIS_KOMUNIKATU;POPRAWNOSC;HistoriaUsunieta"),
         QStringLiteral("KtoUtworzyl=OsobaNazwisko;OsobaImie")});
    m_pozycje->AddField(QStringLiteral("TrescKomunikatu"), KvnFieldType::String, 60,
                        KvnFieldKind::Calculated);
    m_pozycje->AddField(QStringLiteral("KtoUtworzyl"), KvnFieldType::String, 60, KvnFieldKind::Calculated);
    m_pozycje->OnCalcFields = [this](KvnDataSet&) { PozycjeOblicz(m_pozycje->KvnFields()); };
    m_pozycje->AfterOpen = [](KvnDataSet& d) {
        UstawFormatDaty(d);
        const QString data =
            DisplayDateFormat().isEmpty() ? QStringLiteral("yyyy-mm-dd") : DisplayDateFormat();
        d.FieldByName(QStringLiteral("UTWORZONO")).SetDisplayFormat(data + QStringLiteral(" HH:nn"));
    };
}

TdmHistoriaXML::~TdmHistoriaXML() = default;

void TdmHistoriaXML::HistoriaXMLOtworz(int AKlucz, bool APobrWersji) {
    m_historia->Close();
    m_historia->QuickExecSQL(
        {QStringLiteral("SELECT * FROM HistoriaXML"), QStringLiteral("WHERE klucz = :klucz")}, {AKlucz});
    m_wersjaPobytu = 0;
    m_wersjaRozlPobytu = 0;
    if (APobrWersji)
        PobierzWersje();
}

void TdmHistoriaXML::HistoriaXMLOtworz(int APacjent, int APobyt, int AWizyta, const QString& ATyp,
                                       bool APobrWersji) {
    QStringList sql = {QStringLiteral("SELECT * FROM HistoriaXML"),
                       QStringLiteral("WHERE pacjent = :pacjent AND pobyt = :pobyt AND wizyta = :wizyta")};
    QVariantList params = {APacjent, APobyt, AWizyta};
    const QString typ = ATyp.trimmed().toUpper() == u"R" ? QStringLiteral("A") : ATyp.trimmed().toUpper();
    if (!typ.isEmpty()) {
        sql << QStringLiteral("  AND typ = :typ");
        params << typ;
    }
    sql << QStringLiteral("ORDER BY klucz");
    m_historia->Close();
    m_historia->QuickExecSQL(sql, params);
    m_wersjaPobytu = 0;
    m_wersjaRozlPobytu = 0;
    if (APobrWersji)
        PobierzWersje();
}

void TdmHistoriaXML::HistoriaXMLWyczysc() {
    KvnRegisterDataSet(this, *m_historia).Clear();
}

void TdmHistoriaXML::PobierzWersje() {
    m_wersjaPobytu = 0;
    m_wersjaRozlPobytu = 0;
    if (!m_historia->Active() || m_historia->IsEmpty())
        return;
    const int klucz = m_historia->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (klucz == 0)
        return;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT wersja_pobytu, wersja_rozl_pobytu FROM PozycjeHistoriXML"),
                      QStringLiteral("WHERE historiaxml = :klucz AND lp = :lp AND rodzaj = 'NFZ'")},
                     {klucz, m_historia->FieldByName(QStringLiteral("OSTATNI_LP_NFZ")).AsInteger()}))
        return;
    m_wersjaPobytu = query->FieldByName(QStringLiteral("WERSJA_POBYTU")).AsInteger();
    m_wersjaRozlPobytu = query->FieldByName(QStringLiteral("WERSJA_ROZL_POBYTU")).AsInteger();
}

void TdmHistoriaXML::PozHistoriiXMLOtworz(TKvnOpenDataObject& AOpenDataObject) {
    OtworzPozycje(QStringLiteral("HX.pacjent = :pacjent"), {Liczba(AOpenDataObject, "pacjent")});
}

void TdmHistoriaXML::PozHistoriiXMLOtworz(const QString& AWar, const QVariantList& AParams) {
    if (AWar.trimmed().isEmpty()) {
        PozHistoriiXMLWyczysc();
        return;
    }
    OtworzPozycje(AWar, AParams);
}

void TdmHistoriaXML::PozHistoriiXMLWyczysc() {
    KvnRegisterDataSet(this, *m_pozycje).Clear();
}

void TdmHistoriaXML::OtworzPozycje(const QString& warunek, const QVariantList& params) {
    m_pozycje->Close();
    m_pozycje->QuickExecSQL({QStringLiteral("SELECT PX.*, HX.Usuniete AS HistoriaUsunieta,"),
                             QStringLiteral("  O.Nazwisko AS OsobaNazwisko, O.Imie AS OsobaImie"),
                             QStringLiteral("FROM PozycjeHistoriXML PX"),
                             QStringLiteral("  JOIN HistoriaXML HX ON HX.Klucz = PX.HistoriaXML"),
                             QStringLiteral("  LEFT JOIN Osoby O ON O.Klucz = PX.Utworzyl"),
                             QStringLiteral("WHERE ") + warunek,
                             QStringLiteral("ORDER BY PX.HistoriaXML, PX.Lp")},
                            params);
}
