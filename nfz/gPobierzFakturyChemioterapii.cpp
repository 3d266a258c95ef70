#include "nfz/gPobierzFakturyChemioterapii.h"

#include "clinic/dSwiadczeniaPacjentaUnit.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncNumbers.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kIlosc = QStringLiteral("ILOSC_SUBST_CZ");

// "### ### ##0.#": thousands apart, one decimal.
QString Jednostki(double value) {
    QLocale pl(QLocale::Polish, QLocale::Poland);
    return pl.toString(value, 'f', 1);
}

void Uruchom(TKvnSqlQuery& q, const QStringList& sql, const QVariantList& params) {
    q.Close();
    q.SQL = sql;
    q.Params = params;
    q.Open();
}

double Suma(TKvnSqlQuery& q, const QStringList& sql, const QVariantList& params) {
    Uruchom(q, sql, params);
    return q.Eof() ? 0 : RoundValue(LiczbaRzeczywistaKolumny(q, QStringLiteral("SUMA")), 4);
}

// The columns every receipt query gives, newest document first.
const QStringList kPrzychody = {
    QStringLiteral("SELECT O.FIRMA, O.FAKTURA, O.TYP_DOKUM, P.KLUCZ, P.POZYCJA, O.DOKUMENT_MM, O.DATA_WYST, "
                   "P.ILOSC, R.ILOSC_J_MIARY, W.PRODUKT, W.SERIA"),
    QStringLiteral("FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU"),
    QStringLiteral("JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE LEFT JOIN Produkty R ON R.KLUCZ = W.PRODUKT"),
    // The ward stock writes the direction on its documents only.
    QStringLiteral("WHERE P.WMAGAZYNIE = :w AND COALESCE(NULLIF(P.PRZYCH_ROZCH, ''), O.PRZYCH_ROZCH) = '+'"),
    QStringLiteral("AND (P.BEZNFZ IS NULL OR P.BEZNFZ IN ('', 'N'))"),
    QStringLiteral("ORDER BY O.DATA_WYST DESC, P.KLUCZ DESC")};

} // namespace

TdlgPobierzFakturyChemioterapii::TdlgPobierzFakturyChemioterapii(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Pobranie produktu leczniczego i listy faktur zakupu"));
    btnOK()->setText(QStringLiteral("Pobierz"));
    dsFaktury = new KvnDataSource(this);
    dsFaktury->setObjectName(QStringLiteral("dsFaktury"));

    auto* pola = new QFormLayout();
    m_produkty = new TKvnComboBox(this);
    m_produkty->setObjectName(QStringLiteral("WykazProduktow"));
    m_produkty->SetShowType(stName);
    pola->addRow(QStringLiteral("Produkt leczniczy"), m_produkty);
    m_podano = new QLineEdit(this);
    m_podano->setObjectName(QStringLiteral("Podano"));
    m_podano->setReadOnly(true);
    pola->addRow(QStringLiteral("Podano"), m_podano);
    m_rozliczono = new QLineEdit(this);
    m_rozliczono->setObjectName(QStringLiteral("Rozliczono"));
    m_rozliczono->setReadOnly(true);
    pola->addRow(QStringLiteral("Rozliczono"), m_rozliczono);
    DataLayout()->addLayout(pola);

    m_siatka = new TKvnDBGrid(this);
    m_siatka->setObjectName(QStringLiteral("Faktury"));
    m_siatka->SetDataSource(dsFaktury);
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NrFaktury", "Nr faktury"},
                   {"NrPozycji", "Lp"},
                   {"Seria", "Seria"},
                   {"ILOSC_SUBST_CZ", "Ilość"},
                   {"Ilosc_jm", "Subst.cz."},
                   {"Pozostalo", "Zostało"},
                   {"SprzedajacyNazwa", "Nazwa sprzedawcy"},
                   {"SprzedajacyNIP", "NIP"}};
    for (const auto& k : kolumny)
        m_siatka->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataLayout()->addWidget(m_siatka, 1);

    TKvnActionList* list = ActionList();
    acnOK()->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n!WORKING\nSADANE\n"));
    acnCancel()->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n!WORKING\n"));
    actPobierzFaktury = new TKvnAction(list, QStringLiteral("Pobierz faktury"));
    actPobierzFaktury->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n!WORKING\nJESTPRODUKT\n"));
    actPobierzFaktury->setVisible(false);
    actPobierzFaktury->OnExecute = [this](QObject*) { PobierzFaktury(m_produkty->IValue()); };
    list->OnKvnTestForm = [this] { TestujStany(); };
    m_produkty->OnChange = [this](QObject*) {
        if (m_przygotowany && !m_wypelnianie && m_produkty->IValue() > 0)
            actPobierzFaktury->Execute();
    };
    dsFaktury->OnStateChange = [this](KvnDataSource&) { ActionList()->UpdateFormState(true, true); };
    resize(760, 420);
}

TdlgPobierzFakturyChemioterapii::~TdlgPobierzFakturyChemioterapii() {
    dsFaktury->SetDataSet(nullptr);
    if (FdmSwiadczeniaPacjenta) {
        KvnField& ilosc = FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie()->FieldByName(kIlosc);
        ilosc.OnValidate = nullptr;
        ilosc.OnChange = nullptr;
    }
}

void TdlgPobierzFakturyChemioterapii::TestujStany() {
    const TKvnClientDataSet* f =
        FdmSwiadczeniaPacjenta ? FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie() : nullptr;
    const bool jest = m_produkty->IValue() > 0;
    SetFormState(QStringLiteral("EDIT"), f && Edytowany(*f));
    SetFormState(QStringLiteral("WORKING"), false);
    SetFormState(QStringLiteral("JESTPRODUKT"), jest);
    SetFormState(QStringLiteral("SADANE"), jest && MaWiersz(f));
}

void TdlgPobierzFakturyChemioterapii::Install() {
    m_przygotowany = false;
    FdmSwiadczeniaPacjenta = qobject_cast<TdmSwiadczeniaPacjenta*>(ParamObject.data());
    if (!FdmSwiadczeniaPacjenta || !MaWiersz(FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta()))
        throw EKvnError(QStringLiteral("Brak świadczenia pacjenta"));
    TKvnClientDataSet& wstepne = *FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie();
    dsFaktury->SetDataSet(&wstepne);
    wstepne.EmptyDataSet();
    // The quantity typed stays within what the line has free, and the line follows it.
    KvnField& ilosc = wstepne.FieldByName(kIlosc);
    ilosc.OnValidate = [this](KvnField& f) {
        const TWolne w =
            m_wolne.value(Liczba(*FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie(), "POZYCJA_OBROTU"));
        const double wartosc = f.IsNull() ? 0 : f.AsFloat();
        if (!m_wypelnianie && (wartosc < 0 || RoundValue(wartosc - w.Wolne, 4) > 0))
            throw EKvnError(QStringLiteral("Ilość przekracza ilość pozostałą na fakturze"));
    };
    ilosc.OnChange = [this](KvnField&) {
        if (!m_wypelnianie)
            ZmianaIlosci();
    };
    WczytajWydania();
    WybranyProduktChemioterapii = 0;
    m_wypelnianie = true;
    if (m_kolejnosc.size() == 1)
        m_produkty->SetIValue(m_kolejnosc.first());
    m_wypelnianie = false;
    if (m_kolejnosc.size() == 1)
        PobierzFaktury(m_kolejnosc.first());
    TdlgDialogs::Install();
    m_przygotowany = true;
    ActionList()->UpdateFormState(true, true);
}

void TdlgPobierzFakturyChemioterapii::ZmianaIlosci() {
    KvnDataSet& d = *FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie();
    const TWolne w = m_wolne.value(Liczba(d, "POZYCJA_OBROTU"));
    const double ilosc = d.FieldByName(kIlosc).AsFloat();
    m_wypelnianie = true;
    d.FieldByName(QStringLiteral("Ilosc_jm")).SetAsFloat(IloscSubstancjiCzynnej(ilosc, w.JednostekMiary));
    d.FieldByName(QStringLiteral("Pozostalo")).SetAsFloat(RoundValue(w.Wolne - ilosc, 4));
    d.FieldByName(QStringLiteral("AKCEPTACJA")).SetAsBoolean(ilosc > 0);
    m_wypelnianie = false;
}

void TdlgPobierzFakturyChemioterapii::WczytajWydania() {
    const KvnDataSet& s = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    const QDate od = Data(s, "DATA_OD").date();
    const QDate doDnia = Data(s, "DATA_DO").date();
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    Uruchom(
        *q,
        {QStringLiteral("SELECT W.PRODUKT, R.NAZWA_HANDLOWA, R.KOD_KRESKOWY, P.WMAGAZYNIE, W.SERIA, "
                        "SUM(P.ILOSC) AS ILOSC, SUM(P.DAWKA) AS DAWKA, SUM(P.ZUZYCIE) AS ZUZYCIE"),
         QStringLiteral("FROM ObrotyMagazynu O JOIN PozycjaObrotu P ON P.OBROTYMAGAZYNU = O.KLUCZ"),
         QStringLiteral("JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE JOIN Produkty R ON R.KLUCZ = W.PRODUKT"),
         QStringLiteral("WHERE R.CHEMIOTERAPIA = 'T' AND COALESCE(NULLIF(P.PRZYCH_ROZCH, ''), "
                        "O.PRZYCH_ROZCH) = '-'"),
         QStringLiteral("AND P.PACJENT = :pacjent AND P.POBYT = :pobyt"),
         QStringLiteral("AND O.DATA_WYST >= :od AND O.DATA_WYST < :do"),
         QStringLiteral("GROUP BY W.PRODUKT, R.NAZWA_HANDLOWA, R.KOD_KRESKOWY, P.WMAGAZYNIE, W.SERIA"),
         QStringLiteral("ORDER BY W.PRODUKT, P.WMAGAZYNIE, W.SERIA")},
        {Liczba(s, "PACJENT"), Liczba(s, "POBYT"), od.isValid() ? QVariant(od.startOfDay()) : QVariant(),
         doDnia.isValid() ? QVariant(doDnia.addDays(1).startOfDay()) : QVariant()});
    m_kolejnosc.clear();
    m_listaProduktow.clear();
    QStringList slownik;
    for (; !q->Eof(); q->Next()) {
        const int produkt = LiczbaKolumny(*q, QStringLiteral("PRODUKT"));
        if (m_kolejnosc.isEmpty() || m_kolejnosc.last() != produkt) {
            m_kolejnosc << produkt;
            slownik << QString::number(produkt) + u'=' + Tekst(*q, "NAZWA_HANDLOWA");
        }
        const double zuzycie = LiczbaRzeczywistaKolumny(*q, QStringLiteral("ZUZYCIE"));
        const double podano = zuzycie != 0 ? LiczbaRzeczywistaKolumny(*q, QStringLiteral("DAWKA")) / zuzycie *
                                                 LiczbaRzeczywistaKolumny(*q, QStringLiteral("ILOSC"))
                                           : 0;
        m_listaProduktow[produkt] << TPozycjaMagazynu{LiczbaKolumny(*q, QStringLiteral("WMAGAZYNIE")),
                                                      Tekst(*q, "SERIA"), std::isfinite(podano) ? podano : 0};
    }
    m_wypelnianie = true;
    m_produkty->SetLocalDictionary(slownik);
    m_produkty->SetValue(QString());
    m_wypelnianie = false;
}

void TdlgPobierzFakturyChemioterapii::PobierzFaktury(int AProdukt) {
    const KvnDataSet& s = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    TKvnClientDataSet& wstepne = *FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie();
    WybranyProduktChemioterapii = AProdukt;
    const QList<TPozycjaMagazynu> pozycje = m_listaProduktow.value(AProdukt);
    if (Edytowany(wstepne))
        wstepne.Cancel();
    wstepne.EmptyDataSet();
    m_wolne.clear();
    m_pobrano = 0;
    double podano = 0;
    for (const TPozycjaMagazynu& p : pozycje)
        podano = RoundValue(podano + p.Podano, 4);
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    const double rozliczono =
        Suma(*q,
             {QStringLiteral("SELECT SUM(F.ILOSC_SUBST_CZ) AS SUMA FROM Faktury_swiadczenia_pacjenta F"),
              QStringLiteral("JOIN Swiadczenia_pacjenta S ON S.KLUCZ = F.SWIADCZENIE_PACJENTA"),
              QStringLiteral("WHERE S.PACJENT = :pacjent AND S.POBYT = :pobyt AND S.ZAKLAD = :zaklad AND "
                             "S.PRODUKT_CHEMII = :produkt")},
             {Liczba(s, "PACJENT"), Liczba(s, "POBYT"), Liczba(s, "ZAKLAD"), AProdukt});
    Uruchom(*q, {QStringLiteral("SELECT ILOSC_J_MIARY FROM Produkty WHERE KLUCZ = :k")}, {AProdukt});
    const double jm = q->Eof() ? 0 : LiczbaRzeczywistaKolumny(*q, QStringLiteral("ILOSC_J_MIARY"));
    m_podano->setText(Jednostki(podano * jm));
    m_rozliczono->setText(Jednostki(rozliczono * jm));
    double doRozdzialu = RoundValue(podano - rozliczono, 4);
    auto przychody = TdmDataBase::GlobalRequired().NewQuery();
    for (const TPozycjaMagazynu& p : pozycje) {
        double udzial = std::min(doRozdzialu, p.Podano);
        doRozdzialu = RoundValue(doRozdzialu - udzial, 4);
        if (udzial > 0)
            PrzychodyPozycji(*przychody, p.WMagazynie, udzial, false);
    }
    wstepne.First();
    ActionList()->UpdateFormState(true, true);
    if (RoundValue(podano - m_pobrano, 4) > 0)
        ShowMsgLines({QStringLiteral("UWAGA"), QStringLiteral("Pobrano mniej niż podano pacjentowi"),
                      QStringLiteral("Prawdopodobnie daty faktur są późniejsze od daty świadczenia")});
}

void TdlgPobierzFakturyChemioterapii::PrzychodyPozycji(TKvnSqlQuery& przychody, int AWMagazynie,
                                                       double& AUdzial, bool APoMM) {
    Uruchom(przychody, kPrzychody, {AWMagazynie});
    // The rows are read at once: the nested reads below use queries of their own.
    for (; !przychody.Eof() && AUdzial > 0; przychody.Next()) {
        const QString typ = Tekst(przychody, "TYP_DOKUM").toUpper();
        if (typ == u"PZ") {
            DodajPozycjeZakupu(przychody, Tekst(przychody, "SERIA"), AUdzial);
        } else if (typ == u"MM+" && !APoMM) {
            const int mm = LiczbaKolumny(przychody, QStringLiteral("DOKUMENT_MM"));
            auto zrodla = TdmDataBase::GlobalRequired().NewQuery();
            Uruchom(*zrodla,
                    {QStringLiteral("SELECT P.WMAGAZYNIE FROM PozycjaObrotu P JOIN WMagazynie W ON W.KLUCZ = "
                                    "P.WMAGAZYNIE"),
                     QStringLiteral(
                         "WHERE P.OBROTYMAGAZYNU = :mm AND W.PRODUKT = :produkt AND P.POZYCJA = :pozycja")},
                    {mm, LiczbaKolumny(przychody, QStringLiteral("PRODUKT")),
                     WartoscKolumny(przychody, QStringLiteral("POZYCJA"))});
            auto zrodlowe = TdmDataBase::GlobalRequired().NewQuery();
            for (; !zrodla->Eof() && AUdzial > 0; zrodla->Next())
                PrzychodyPozycji(*zrodlowe, LiczbaKolumny(*zrodla, QStringLiteral("WMAGAZYNIE")), AUdzial,
                                 true);
        }
    }
}

void TdlgPobierzFakturyChemioterapii::DodajPozycjeZakupu(const TKvnSqlQuery& APrzychod, const QString& ASeria,
                                                         double& AUdzial) {
    const KvnDataSet& s = *FdmSwiadczeniaPacjenta->SwiadczeniaPacjenta();
    const int swiadczenie = Liczba(s, "KLUCZ");
    const int linia = LiczbaKolumny(APrzychod, QStringLiteral("KLUCZ"));
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    const double uzyte =
        Suma(*q,
             {QStringLiteral("SELECT SUM(ILOSC_SUBST_CZ) AS SUMA FROM Faktury_swiadczenia_pacjenta"),
              QStringLiteral("WHERE POZYCJA_OBROTU = :linia AND SWIADCZENIE_PACJENTA <> :s")},
             {linia, swiadczenie});
    const double wolne = RoundValue(LiczbaRzeczywistaKolumny(APrzychod, QStringLiteral("ILOSC")) - uzyte, 4);
    const QDateTime dokument = WartoscKolumny(APrzychod, QStringLiteral("DATA_WYST")).toDateTime();
    const QDate koniec = Data(s, "DATA_DO").date();
    if (wolne <= 0 || !dokument.isValid() || (koniec.isValid() && dokument.date() > koniec))
        return;
    TKvnClientDataSet& d = *FdmSwiadczeniaPacjenta->FakturyZakupuWstepnie();
    if (d.Locate(QStringLiteral("SWIADCZENIE_PACJENTA;POZYCJA_OBROTU"), QVariantList{swiadczenie, linia}))
        return;
    Uruchom(*q, {QStringLiteral("SELECT NAZWA1, NAZWA2, NAZWA3, NIP FROM Firmy WHERE KLUCZ = :k")},
            {LiczbaKolumny(APrzychod, QStringLiteral("FIRMA"))});
    QStringList nazwa;
    if (!q->Eof())
        for (const char* czesc : {"NAZWA1", "NAZWA2", "NAZWA3"})
            if (const QString t = Tekst(*q, czesc).trimmed(); !t.isEmpty())
                nazwa << t;
    const double jm = LiczbaRzeczywistaKolumny(APrzychod, QStringLiteral("ILOSC_J_MIARY"));
    const double ilosc = AUdzial >= wolne ? wolne : AUdzial;
    m_wolne.insert(linia, {wolne, jm});
    m_wypelnianie = true;
    auto koniecWypelniania = qScopeGuard([this] { m_wypelnianie = false; });
    d.Append();
    d.FieldByName(QStringLiteral("SWIADCZENIE_PACJENTA")).SetAsInteger(swiadczenie);
    d.FieldByName(QStringLiteral("POZYCJA_OBROTU")).SetAsInteger(linia);
    d.FieldByName(QStringLiteral("Seria")).SetAsString(ASeria);
    d.FieldByName(kIlosc).SetAsFloat(ilosc);
    d.FieldByName(QStringLiteral("Ilosc_jm")).SetAsFloat(IloscSubstancjiCzynnej(ilosc, jm));
    d.FieldByName(QStringLiteral("Pozostalo")).SetAsFloat(RoundValue(wolne - ilosc, 4));
    d.FieldByName(QStringLiteral("SprzedajacyNazwa")).SetAsString(nazwa.join(u' '));
    d.FieldByName(QStringLiteral("SprzedajacyNIP")).SetAsString(q->Eof() ? QString() : Tekst(*q, "NIP"));
    d.FieldByName(QStringLiteral("NrFaktury")).SetAsString(Tekst(APrzychod, "FAKTURA"));
    d.FieldByName(QStringLiteral("NrPozycji"))
        .SetAsInteger(LiczbaKolumny(APrzychod, QStringLiteral("POZYCJA")));
    d.FieldByName(QStringLiteral("AKCEPTACJA")).SetAsBoolean(ilosc > 0);
    if (ilosc > 0) {
        d.Post();
        AUdzial = RoundValue(AUdzial - ilosc, 4);
        m_pobrano = RoundValue(m_pobrano + ilosc, 4);
    } else {
        d.Cancel();
    }
}

bool WykonajPobranieFakturChemioterapii(TdmSwiadczeniaPacjenta& ADm) {
    QPointer<TdlgPobierzFakturyChemioterapii> dialog;
    return ExecuteDialog(dialog, {}, &ADm, true);
}
