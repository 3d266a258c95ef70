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

const QString kKlucz = QStringLiteral("KLUCZ");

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
    const QString typ = TypDokumentu(ATyp);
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

QString TdmHistoriaXML::TypDokumentu(const QString& ATyp) {
    const QString typ = ATyp.trimmed().toUpper();
    return typ == u"R" ? QStringLiteral("A") : typ;
}

bool TdmHistoriaXML::HistoriaXMLOtworzLubUtworz(int APacjent, int APobyt, int AWizyta, const QString& ATyp) {
    const QString typ = TypDokumentu(ATyp);
    const int wizyta = typ == u"S" || typ == u"I" ? 0 : AWizyta;
    HistoriaXMLOtworz(APacjent, APobyt, wizyta, typ, true);
    if (!m_historia->IsEmpty()) {
        DoEdycji(*m_historia);
        return true;
    }
    const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_HISTORIEXML"));
    m_historia->Append();
    m_historia->FieldByName(kKlucz).SetAsInteger(klucz);
    m_historia->FieldByName(QStringLiteral("PACJENT")).SetAsInteger(APacjent);
    m_historia->FieldByName(QStringLiteral("POBYT")).SetAsInteger(APobyt);
    m_historia->FieldByName(QStringLiteral("TYP")).SetAsString(typ);
    m_historia->FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(wizyta);
    return false;
}

bool TdmHistoriaXML::HistoriaXMLOtworzLubUtworz(int AKlucz) {
    HistoriaXMLOtworz(AKlucz, true);
    if (m_historia->IsEmpty())
        return false;
    DoEdycji(*m_historia);
    return true;
}

void TdmHistoriaXML::HistoriaXMLZapisz(bool ABezRefresh) {
    KvnRegisterDataSet(this, *m_historia, QStringLiteral("HistoriaXML")).SaveByStatement(ABezRefresh);
}

void TdmHistoriaXML::UstawNowyWiersz(const QDateTime& czas) {
    if (m_historia->State() != KvnDataSetState::Insert)
        return;
    m_historia->FieldByName(QStringLiteral("STATUS_NFZ")).SetAsString(QString());
    for (const char* lp : {"OSTATNI_LP_PE", "OSTATNI_LP_NFZ", "OSTATNI_LP_JGP"})
        m_historia->FieldByName(QString::fromLatin1(lp)).SetAsInteger(0);
    m_historia->FieldByName(QStringLiteral("OSTATNIA_ZMIANA")).SetAsDateTime(czas);
}

int TdmHistoriaXML::NastepnyLp() const {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto lp = db.QuickExecSQL(*query,
                                    {QStringLiteral("SELECT MAX(lp) AS lp FROM PozycjeHistoriXML"),
                                     QStringLiteral("WHERE historiaxml = :klucz")},
                                    {m_historia->FieldByName(kKlucz).AsInteger()}, QStringLiteral("LP"));
    return (lp && !lp->IsNull() ? lp->AsInteger() : 0) + 1;
}

void TdmHistoriaXML::OtworzPodpisy(int APacjent, int APobyt, int AWizyta, const QString& ATyp,
                                   const QString& AGrupa, const QString& APodGrupa, int AKlucz_danych) {
    HistoriaXMLOtworzLubUtworz(APacjent, APobyt, AWizyta, ATyp);
    m_podpisy = {ATyp, AGrupa, APodGrupa, ATyp + AGrupa + APodGrupa, AKlucz_danych, AWizyta};
    OtworzPozycje(QStringLiteral("PX.historiaxml = :klucz AND PX.rodzaj = 'PE' AND PX.wizyta = :wizyta AND "
                                 "PX.typ_danych = :typ AND PX.klucz_danych = :klucz_danych"),
                  {m_historia->FieldByName(kKlucz).AsInteger(), AWizyta, m_podpisy.typDanych, AKlucz_danych});
    m_pozycje->Last();
}

void TdmHistoriaXML::ZapiszPodpis(const QString& AXML) {
    // The row is written before its position in one transaction: a second workstation signing
    // the same record at once meets the row's lock instead of taking the same position number.
    WTransakcji(this, [&] {
        const QDateTime czas = TdmDataBase::GlobalRequired().ServerTime();
        DoEdycji(*m_historia);
        UstawNowyWiersz(czas);
        m_historia->FieldByName(QStringLiteral("STATUS_PE")).SetAsString(QStringLiteral("T"));
        if (m_podpisy.kluczDanych == 0)
            m_historia->FieldByName(QStringLiteral("OSTATNIO_PODPISANE")).SetAsDateTime(czas);
        const int lp = NastepnyLp();
        m_historia->FieldByName(QStringLiteral("OSTATNI_LP_PE")).SetAsInteger(lp);
        HistoriaXMLZapisz(false);

        m_pozycje->Append();
        m_pozycje->FieldByName(QStringLiteral("HISTORIAXML"))
            .SetAsInteger(m_historia->FieldByName(kKlucz).AsInteger());
        m_pozycje->FieldByName(QStringLiteral("LP")).SetAsInteger(lp);
        m_pozycje->FieldByName(QStringLiteral("RODZAJ")).SetAsString(QStringLiteral("PE"));
        m_pozycje->FieldByName(QStringLiteral("TYP_DANYCH")).SetAsString(m_podpisy.typDanych);
        m_pozycje->FieldByName(QStringLiteral("KLUCZ_DANYCH")).SetAsInteger(m_podpisy.kluczDanych);
        m_pozycje->FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(m_podpisy.wizyta);
        m_pozycje->FieldByName(QStringLiteral("OSTATNIA_ZMIANA")).SetAsDateTime(czas);
        m_pozycje->FieldByName(QStringLiteral("XML")).SetAsString(AXML);
        PozHistoriiXMLZapisz(false);
    });
}

void TdmHistoriaXML::OtworzLubUtworzJGP(int APacjent, int APobyt) {
    HistoriaXMLOtworzLubUtworz(APacjent, APobyt, 0, QStringLiteral("S"));
    m_podpisy = {QStringLiteral("S"), QString(), QString(), QString(), 0, 0};
    OtworzPozycje(QStringLiteral("PX.historiaxml = :klucz AND PX.rodzaj = 'JGP'"),
                  {m_historia->FieldByName(kKlucz).AsInteger()});
    m_pozycje->Last();
}

void TdmHistoriaXML::ZapiszJGP(const QString& ATypKomunikatu, const QString& AXML) {
    WTransakcji(this, [&] {
        const QDateTime czas = TdmDataBase::GlobalRequired().ServerTime();
        DoEdycji(*m_historia);
        UstawNowyWiersz(czas);
        m_historia->FieldByName(QStringLiteral("STATUS_JGP")).SetAsString(ATypKomunikatu);
        m_historia->FieldByName(QStringLiteral("OSTATNIO_GRUPOWANE")).SetAsDateTime(czas);
        const int lp = NastepnyLp();
        m_historia->FieldByName(QStringLiteral("OSTATNI_LP_JGP")).SetAsInteger(lp);
        HistoriaXMLZapisz(false);
        PobierzWersje();

        m_pozycje->Append();
        m_pozycje->FieldByName(QStringLiteral("HISTORIAXML"))
            .SetAsInteger(m_historia->FieldByName(kKlucz).AsInteger());
        m_pozycje->FieldByName(QStringLiteral("LP")).SetAsInteger(lp);
        m_pozycje->FieldByName(QStringLiteral("RODZAJ")).SetAsString(QStringLiteral("JGP"));
        m_pozycje->FieldByName(QStringLiteral("WIZYTA")).SetAsInteger(0);
        m_pozycje->FieldByName(QStringLiteral("OSTATNIA_ZMIANA")).SetAsDateTime(czas);
        m_pozycje->FieldByName(QStringLiteral("WERSJA_POBYTU")).SetAsInteger(m_wersjaPobytu);
        m_pozycje->FieldByName(QStringLiteral("WERSJA_ROZL_POBYTU")).SetAsInteger(m_wersjaRozlPobytu);
        m_pozycje->FieldByName(QStringLiteral("NR_KOMUNIKATU")).SetAsInteger(0);
        m_pozycje->FieldByName(QStringLiteral("OPIS_KOMUNIKATU")).SetAsString(ATypKomunikatu);
        m_pozycje->FieldByName(QStringLiteral("POPRAWNOSC")).SetAsString(QStringLiteral("T"));
        m_pozycje->FieldByName(QStringLiteral("XML")).SetAsString(AXML);
        PozHistoriiXMLZapisz(true);
    });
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

void TdmHistoriaXML::PozHistoriiXMLZapisz(bool ABezRefresh) {
    if (!Edytowany(*m_pozycje))
        return;
    const bool nowa = m_pozycje->State() == KvnDataSetState::Insert;
    const QVariantList klucz = {m_pozycje->FieldByName(QStringLiteral("HISTORIAXML")).AsInteger(),
                                m_pozycje->FieldByName(QStringLiteral("LP")).AsInteger()};
    // The columns the list joins from the status row and the creator are not the position's.
    const QString pominiete = QStringLiteral(";HISTORIAUSUNIETA;OSOBANAZWISKO;OSOBAIMIE;");
    WTransakcji(this, [&] {
        m_pozycje->Post();
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        if (nowa)
            db.BuildInsertSQL(QStringLiteral("PozycjeHistoriXML"), *m_pozycje, query.get(), pominiete);
        else
            db.BuildUpdateSQL(QStringLiteral("PozycjeHistoriXML"), QStringLiteral("HISTORIAXML;LP"),
                              *m_pozycje, query.get(), pominiete);
    });
    m_pozycje->MergeChangeLog();
    if (ABezRefresh)
        return;
    m_pozycje->Refresh();
    m_pozycje->Locate(QStringLiteral("HISTORIAXML;LP"), klucz);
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
