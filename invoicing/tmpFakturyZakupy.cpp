#include "invoicing/tmpFakturyZakupy.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnRecordField.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPeriods.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "invoicing/dSprzedazZakupy.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/rPolecenieKsiegowania.h"
#include "platform/core/KvnError.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "stores/oMagazynu.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"

#include <QGuiApplication>
#include <QScopeGuard>

namespace {

const QString kOgolne = QStringLiteral("Ogolne");
const QString kVat = QStringLiteral("VAT");

// The VAT classification a correction takes over from the invoice it corrects.
const QStringList kKluczeVat = {QStringLiteral("KlasGTU"), QStringLiteral("KlasJPK"),
                                QStringLiteral("KlasExport"), QStringLiteral("TypDokum"),
                                QStringLiteral("KorPdstOpod")};

// The first row of a statement, read through a query of its own.
struct Odczyt {
    Odczyt(const QStringList& sql, const QVariantList& params)
        : db(TdmDataBase::GlobalRequired()), query(db.NewQuery()) {
        db.QuickExecSQL(*query, sql, params);
    }
    bool Jest() const { return !query->Eof(); }
    QVariant operator[](const char* pole) const {
        return query->FieldByName(QString::fromLatin1(pole)).Value();
    }
    TdmDataBase& db;
    std::unique_ptr<TKvnSqlQuery> query;
};

QString TekstPola(const KvnDataSet& d, const char* pole) {
    return TekstJesliJest(d, QString::fromLatin1(pole));
}

} // namespace

TfrmFakturyZakupyTemplate::TfrmFakturyZakupyTemplate(QWidget* parent)
    : TfrmDokumentyKsiegoweTemplate(parent), m_objMagazynu(std::make_unique<TobjMagazynu>()),
      m_dmSprzedazZakupy(std::make_unique<TdmSprzedazZakupy>()),
      m_dmCennikiSprzedazy(std::make_unique<TdmCennikiSprzedazy>()) {
    m_dmSprzedazZakupy->SetdmDokumentyKsiegowe(dmDokumentyKsiegowe());
    m_dmSprzedazZakupy->SetobjMagazynu(m_objMagazynu.get());
    m_rmkPolecenieKsiegowania = new TrmkPolecenieKsiegowania(this);
    m_rmkPolecenieKsiegowania->hide();
    BudujAkcjeFaktur();
    BudujEdytorSpecyfikacji();
}

void TfrmFakturyZakupyTemplate::BudujAkcjeFaktur() {
    TKvnActionList* list = ActionList();
    const char* zakaz = "!TYLKODOODCZYTU\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n";
    const char* bezPracy = "!DRUKOWANIEPARAGONU\n!KOPIOWANIE\n!PRZETWARZANIE\n";
    const auto stany = [](const QString& form, const char* user) {
        return QStringLiteral("[FORM]\n") + form +
               (user ? QStringLiteral("[USER]\n") + QString::fromLatin1(user) : QString());
    };
    actSpcNowa = new TKvnAction(list, QStringLiteral("n&Owa pozycja specyfikacji"));
    actSpcNowa->setObjectName(QStringLiteral("actSpcNowa"));
    actSpcNowa->SetActionStates(stany(QStringLiteral("JESTDOKUMENT\n") + QString::fromLatin1(zakaz) +
                                          QStringLiteral("!EDIT\n") + QString::fromLatin1(bezPracy),
                                      "EDIT\nDODEDIT\n"));
    actSpcNowa->OnExecute = [this](QObject*) { NowaPozycja(); };
    actSpcZapisz = new TKvnDBAction(list, QStringLiteral("&Zapisz zmiany specyfikacji"));
    actSpcZapisz->setObjectName(QStringLiteral("actSpcZapisz"));
    actSpcZapisz->SetActionStates(
        stany(QStringLiteral("EDYCJAZEWNETRZNA\n!JESTPARAGON\n!JESTKOREKTADODOKUMENTU\n!KOPIOWANIE\n"),
              "EDIT\nDODEDIT\n"));
    actSpcZapisz->InsideTransaction = [this](QObject*) { ZapiszPozycje(); };
    actSpcZapisz->AfterCommit = [this](QObject*) { OdswiezSzukanie(); };
    actSpcAnuluj = new TKvnAction(list, QStringLiteral("&Anuluj zmiany specyfikacji"));
    actSpcAnuluj->setObjectName(QStringLiteral("actSpcAnuluj"));
    actSpcAnuluj->SetActionStates(stany(QStringLiteral("EDYCJAZEWNETRZNA\n!KOPIOWANIE\n"), nullptr));
    actSpcAnuluj->OnExecute = [this](QObject*) { m_dmSprzedazZakupy->SpecyfikacjaFakturyAnuluj(); };
    actSpcUsun = new TKvnDBAction(list, QStringLiteral("Usuń pozycję specyfikacji"));
    actSpcUsun->setObjectName(QStringLiteral("actSpcUsun"));
    actSpcUsun->SetActionStates(
        stany(QStringLiteral("JESTDOKUMENT\nJESTSPECYFIKACJA\n") + QString::fromLatin1(zakaz) +
                  QStringLiteral("!EDIT\n!AUTOMATSPECYFIKACJI\n") + QString::fromLatin1(bezPracy),
              "EDIT\nDODEDIT\n"));
    actSpcUsun->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć pozycję specyfikacji ?")))
            throw EKvnAbort();
    };
    actSpcUsun->InsideTransaction = [this](QObject*) { UsunPozycje(); };
    actSpcUsun->AfterCommit = [this](QObject*) { OdswiezSzukanie(); };
    actDekretacjaDokumentu = new TKvnDBAction(list, QStringLiteral("Dekretuj dokument"));
    actDekretacjaDokumentu->setObjectName(QStringLiteral("actDekretacjaDokumentu"));
    actDekretacjaDokumentu->SetActionStates(
        stany(QStringLiteral("JESTDOKUMENT\n!EDIT\n!TYLKODOODCZYTU\n") + QString::fromLatin1(bezPracy),
              "EDIT\nPKEDIT\n"));
    actDekretacjaDokumentu->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy ponownie dekretować dokument ?")))
            throw EKvnAbort();
    };
    actDekretacjaDokumentu->InsideTransaction = [this](QObject*) { DekretacjaDokumentu(); };
    // The invoice's lines go inside the same transaction, before the header the template deletes.
    if (actDokUsun) {
        const TKvnDBAction::Event usunNaglowek = actDokUsun->InsideTransaction;
        actDokUsun->InsideTransaction = [this, usunNaglowek](QObject* sender) {
            UsunPozycjeFaktury();
            if (usunNaglowek)
                usunNaglowek(sender);
        };
    }
}

TfrmFakturyZakupyTemplate::~TfrmFakturyZakupyTemplate() {
    ZwolnijOknaSpecyfikacji();
}

void TfrmFakturyZakupyTemplate::PierwszaInstalacja() {
    TfrmDokumentyKsiegoweTemplate::PierwszaInstalacja();
    m_dmCennikiSprzedazy->CennikiOtworz(Podmiot());
    m_rmkPolecenieKsiegowania->Instalacja(objFinanse(), dmDokumentyKsiegowe());
    if (objFinanse())
        BlokadaDekretacji = objFinanse()->BlokadaWidokuDekretacji;
    m_objMagazynu->Utworz(objFinanse());
}

bool TfrmFakturyZakupyTemplate::EdycjaZewnetrzna() {
    const KvnDataSetState s = m_dmSprzedazZakupy->SpecyfikacjaFaktury()->State();
    return s == KvnDataSetState::Edit || s == KvnDataSetState::Insert;
}

KvnDataSet& TfrmFakturyZakupyTemplate::Naglowek() const {
    return *dmDokumentyKsiegowe()->DokumentyKsiegowe();
}

void TfrmFakturyZakupyTemplate::EdycjaNaglowka() const {
    KvnDataSet& h = Naglowek();
    if (h.State() != KvnDataSetState::Edit && h.State() != KvnDataSetState::Insert)
        h.Edit();
}

void TfrmFakturyZakupyTemplate::PoZmianieDokumentu() {
    TfrmDokumentyKsiegoweTemplate::PoZmianieDokumentu();
    m_dmSprzedazZakupy->SpecyfikacjaFakturyOtworz(BiezacyDokument(), true);
    PodlaczDaneKontrahenta();
    m_dmSprzedazZakupy->NaglowekDoRekordu(FRekordNaglowka);
    KvnDataSet& h = Naglowek();
    if (h.State() != KvnDataSetState::Insert || !OpisDefDokksiegowego)
        return;
    const TOpisDefDokksiegowego& d = *OpisDefDokksiegowego;
    if (!d.DomyslneTypDotyczy.isEmpty())
        h.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(d.DomyslneTypDotyczy);
    h.FieldByName(QStringLiteral("TERMIN_PLAT")).SetAsInteger(d.TerminPlatnosci);
    TKvnParamList dane(h.FieldByName(QStringLiteral("DANE")).AsString());
    dane.WriteAsString(kOgolne, QStringLiteral("TypPlatnosci"), d.TypPlatnosci);
    dane.WriteAsString(kOgolne, QStringLiteral("RodzajeCen"), d.RodzajeCen);
    h.FieldByName(QStringLiteral("DANE")).SetAsString(dane.WriteToStrings().join(u'\n'));
}

void TfrmFakturyZakupyTemplate::PoWyczyszczeniuDanych() {
    TfrmDokumentyKsiegoweTemplate::PoWyczyszczeniuDanych();
    m_dmSprzedazZakupy->SpecyfikacjaFaktury()->Close();
    PodlaczDaneKontrahenta();
    ReleaseForm(frmStanyMagazynu);
}

void TfrmFakturyZakupyTemplate::ZmianaRoku(int ARok) {
    if (FZmianyRokuMiesiaca)
        return;
    FZmianyRokuMiesiaca = true;
    const auto koniec = qScopeGuard([this] { FZmianyRokuMiesiaca = false; });
    const int rok = ARok > 0 ? ARok : Rok();
    if (rok <= 0)
        return;
    PobierzWykazDefinicji(rok, Typ, {});
    m_slownikRejestru = SlownikRejestrow().split(u'\n', Qt::SkipEmptyParts);
    m_rejestr = 0;
    for (const QString& linia : m_slownikRejestru)
        if (linia.section(u'=', 0, 0).toInt() == DomyslnyRejestr() && DomyslnyRejestr() > 0)
            m_rejestr = DomyslnyRejestr();
    if (m_rejestr == 0 && !m_slownikRejestru.isEmpty())
        m_rejestr = m_slownikRejestru.first().section(u'=', 0, 0).toInt();
}

void TfrmFakturyZakupyTemplate::PoZmianieRejestru() {
    SetDefinicjaDokKsiegowego(m_rejestr);
    m_widokDekretacji = WidokDekretacji(BlokadaDekretacji, PrawaDoRejestru);
    dmDokumentyKsiegowe()->TestyPoprawnosci = m_widokDekretacji;
    for (QAction* a : {static_cast<QAction*>(actPKUsun), static_cast<QAction*>(actPozDokNowa),
                       static_cast<QAction*>(actPozDokZapisz), static_cast<QAction*>(actPozDokAnuluj),
                       static_cast<QAction*>(actPozDokUsun), static_cast<QAction*>(actPrzenumerowaniePozycji),
                       static_cast<QAction*>(actUzgodnienieObrotow), static_cast<QAction*>(actDrukujPK)})
        if (a)
            a->setVisible(m_widokDekretacji);
    FOstatniCennik = 0;
    FOstatniaPozycjaCennika = 0;
    SlownikiEdytoraSpecyfikacji();
}

bool TfrmFakturyZakupyTemplate::WidokDekretacji(bool ABlokada, const QString& APrawo) {
    // Whole elements of the register right, so that a stray "E" grants no view.
    return !ABlokada && PrawoRejestruConajmniej(APrawo, QStringLiteral("SEEK;EDIT;NEW"));
}

QStringList TfrmFakturyZakupyTemplate::LinieSlownikaCennikow() const {
    QStringList linie;
    if (!OpisDefDokksiegowego)
        return linie;
    TKvnClientDataSet& c = *m_dmCennikiSprzedazy->CennikiSprzedazy();
    if (!c.Active())
        return linie;
    c.First();
    while (!c.Eof()) {
        const int klucz = Liczba(c, "KLUCZ");
        if (OpisDefDokksiegowego->Dane.ReadAsBoolean(QStringLiteral("Cenniki"), QString::number(klucz),
                                                     false))
            linie << QString::number(klucz) + u'=' + Tekst(c, "NAZWA") + u'\t' + Tekst(c, "TYP");
        c.Next();
    }
    return linie;
}

QString TfrmFakturyZakupyTemplate::SlownikCennikow(bool ATylkoPodstawowe) const {
    if (!OpisDefDokksiegowego)
        return {};
    QStringList wynik;
    if (!ATylkoPodstawowe) {
        const QString& p = OpisDefDokksiegowego->PodRodzaj;
        if (p == u"ZAL")
            wynik << QStringLiteral("-1=Przedpłata");
        if (p == u"WNT" || p == u"IMP")
            wynik << QStringLiteral("-10=Stat.k-ty transportu") << QStringLiteral("-12=Inne k-ty transportu");
        if (p == u"IMP")
            wynik << QStringLiteral("-11=Cło");
    }
    for (const QString& linia : LinieSlownikaCennikow()) {
        const QString typ = linia.section(u'\t', 1);
        if (!ATylkoPodstawowe || typ == u"O" || typ == u"D")
            wynik << linia.section(u'\t', 0, 0);
    }
    return wynik.join(u'\n');
}

bool TfrmFakturyZakupyTemplate::SaCennikiPodstawowe() const {
    return !SlownikCennikow(true).isEmpty();
}

void TfrmFakturyZakupyTemplate::PodlaczDaneKontrahenta() {
    if (BezCzyszczeniaPacjentaFirmy() || !objFinanse())
        return;
    const KvnDataSet& h = Naglowek();
    const bool jest = h.Active() && !h.IsEmpty();
    objFinanse()->SetFirma(jest ? LiczbaJesliJest(h, QStringLiteral("FIRMA")) : 0);
    objFinanse()->SetPacjent(jest ? LiczbaJesliJest(h, QStringLiteral("PACJENT")) : 0);
    if (h.State() == KvnDataSetState::Edit || h.State() == KvnDataSetState::Insert)
        PobierzDaneKontrahenta();
}

void TfrmFakturyZakupyTemplate::PobierzDaneKontrahenta() {
    if (!objFinanse() || objFinanse()->Firma() <= 0)
        return;
    const int firma = objFinanse()->Firma();
    KvnDataSet& h = Naglowek();
    const Odczyt f({QStringLiteral("SELECT DANE, SPLITPAYMENT FROM Firmy WHERE KLUCZ = :k")}, {firma});
    if (!f.Jest())
        return;
    const TKvnParamList daneFirmy(f["DANE"].toString());
    EdycjaNaglowka();
    TKvnParamList dane(h.FieldByName(QStringLiteral("DANE")).AsString());
    const QString typ = daneFirmy.ReadAsString(kOgolne, QStringLiteral("TypPlatnosci"));
    if (!typ.isEmpty())
        dane.WriteAsString(kOgolne, QStringLiteral("TypPlatnosci"), typ);
    const int termin = daneFirmy.ReadAsInteger(kOgolne, QStringLiteral("TerminPlat"), 0);
    if (termin > 0)
        h.FieldByName(QStringLiteral("TERMIN_PLAT")).SetAsInteger(termin);
    if (Typ == u"Z")
        h.FieldByName(QStringLiteral("SPLITPAYMENT")).SetAsString(f["SPLITPAYMENT"].toString());
    QString rodzaje = daneFirmy.ReadAsString(kOgolne, QStringLiteral("RodzajeCen"));
    if (rodzaje.isEmpty()) {
        const Odczyt u(
            {QStringLiteral("SELECT FIRST 1 DANE FROM UmowyStale WHERE Firma = :f AND Data_pocz < :po"),
             QStringLiteral("AND (Data_kon IS NULL OR Data_kon >= :od) ORDER BY Data_pocz DESC")},
            {firma, QDateTime(PeriodLastDay(Rok(), Miesiac()).addDays(1), QTime()),
             QDateTime(PeriodFirstDay(Rok(), Miesiac()), QTime())});
        if (u.Jest())
            rodzaje = TKvnParamList(u["DANE"].toString()).ReadAsString(kOgolne, QStringLiteral("RodzajeCen"));
    }
    dane.WriteAsString(kOgolne, QStringLiteral("RodzajeCen"), rodzaje);
    h.FieldByName(QStringLiteral("DANE")).SetAsString(dane.WriteToStrings().join(u'\n'));
}

void TfrmFakturyZakupyTemplate::WybranoKontrahenta(int AKlucz) {
    if (AKlucz <= 0)
        return;
    KvnDataSet& h = Naglowek();
    EdycjaNaglowka();
    if (TekstPola(h, "TYPDOTYCZY") == u"C") {
        h.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(AKlucz);
    } else {
        h.FieldByName(QStringLiteral("FIRMA")).SetAsInteger(AKlucz);
        if (Typ == u"F") {
            const QVariant wyst = h.FieldByName(QStringLiteral("DATA_WYST")).AsVariant();
            const QStringList warunek = {
                QStringLiteral("FROM UmowyStale WHERE Firma = :f AND Data_pocz <= :d"),
                QStringLiteral("AND (Data_kon IS NULL OR Data_kon >= :d2)")};
            const Odczyt ile(QStringList{QStringLiteral("SELECT COUNT(*) AS ILE")} + warunek,
                             {AKlucz, wyst, wyst});
            if (ile["ILE"].toInt() == 1) {
                const Odczyt u(QStringList{QStringLiteral("SELECT TypPlatnosci, Termin_plat")} + warunek,
                               {AKlucz, wyst, wyst});
                const QString typ = u["TYPPLATNOSCI"].toString().trimmed();
                const int termin = u["TERMIN_PLAT"].toInt();
                if (!typ.isEmpty() && termin > 0) {
                    TKvnParamList dane(h.FieldByName(QStringLiteral("DANE")).AsString());
                    dane.WriteAsString(kOgolne, QStringLiteral("TypPlatnosci"), typ);
                    h.FieldByName(QStringLiteral("DANE")).SetAsString(dane.WriteToStrings().join(u'\n'));
                    h.FieldByName(QStringLiteral("TERMIN_PLAT")).SetAsInteger(termin);
                }
            }
        }
    }
    // The header is in edit: the firm's payment data come with the binding.
    PodlaczDaneKontrahenta();
}

void TfrmFakturyZakupyTemplate::WybranoDokumentKorygowany(int AKlucz) {
    if (AKlucz <= 0)
        return;
    if (AKlucz == BiezacyDokument())
        throw EKvnError(QStringLiteral("Dokument nie może korygować siebie"));
    {
        const Odczyt korekta({QStringLiteral("SELECT FIRST 1 ZAKLAD, DEFINICJA, ROK, MIESIAC, ORYGINAL, TYP, "
                                             "TYP_DOKUM, NR_DOKUM FROM DokumentyKsiegowe"),
                              QStringLiteral("WHERE VatOrygKlucz = :k AND Klucz <> :b")},
                             {AKlucz, BiezacyDokument()});
        if (korekta.Jest())
            throw EKvnError(QStringLiteral("Wybrany dokument był już korygowany w ") +
                            NumerDokumentuZRekordu(*korekta.query, true) + QStringLiteral("/K"));
    }
    const Odczyt o({QStringLiteral("SELECT * FROM DokumentyKsiegowe WHERE Klucz = :k")}, {AKlucz});
    if (!o.Jest())
        return;
    const QString symbol = o["SYMBOL"].toString();
    const QString numer = Typ == u"F" ? NumerDokumentuZRekordu(*o.query, true) : symbol;
    KvnDataSet& h = Naglowek();
    EdycjaNaglowka();
    h.FieldByName(QStringLiteral("VATORYGSYMBOL")).SetAsString(numer);
    h.FieldByName(QStringLiteral("VATORYGDATA_WYST")).SetValue(o["DATA_WYST"]);
    h.FieldByName(QStringLiteral("VATORYGKLUCZ")).SetAsInteger(AKlucz);
    if (LiczbaJesliJest(h, QStringLiteral("ZAKLAD")) <= 0 && o["ZAKLAD"].toInt() > 0)
        h.FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(o["ZAKLAD"].toInt());
    // Only the VAT classification comes from the corrected invoice: the payment kind, price
    // kinds, discount and per-rate sums the correction already holds stay.
    const TKvnParamList oryginal(o["DANE"].toString());
    TKvnParamList dane(h.FieldByName(QStringLiteral("DANE")).AsString());
    for (const QString& klucz : kKluczeVat) {
        dane.DelKey(kVat, klucz);
        const QString wartosc = oryginal.ReadAsString(kVat, klucz);
        if (!wartosc.isEmpty())
            dane.WriteAsString(kVat, klucz, wartosc);
    }
    h.FieldByName(QStringLiteral("DANE")).SetAsString(dane.WriteToStrings().join(u'\n'));
    h.FieldByName(QStringLiteral("FRASPLITPAYMENT")).SetValue(o["FRASPLITPAYMENT"]);
    if (o["UMOWA_NFZ"].toInt() > 0 && o["KAPITACJA"].toString() == u"T") {
        h.FieldByName(QStringLiteral("ODDZIAL_NFZ")).SetValue(o["ODDZIAL_NFZ"]);
        h.FieldByName(QStringLiteral("UMOWA_NFZ")).SetValue(o["UMOWA_NFZ"]);
        const QString typ = o["TYP_RACH_NFZ"].toString().trimmed();
        h.FieldByName(QStringLiteral("TYP_RACH_NFZ")).SetAsString(typ.isEmpty() ? QStringLiteral("1") : typ);
        h.FieldByName(QStringLiteral("KAPITACJA")).SetValue(o["KAPITACJA"]);
        if (o["ROK_ROZL_NFZ"].toInt() > 0)
            h.FieldByName(QStringLiteral("ROK_ROZL_NFZ")).SetValue(o["ROK_ROZL_NFZ"]);
        if (o["MIESIAC_ROZL_NFZ"].toInt() > 0)
            h.FieldByName(QStringLiteral("MIESIAC_ROZL_NFZ")).SetValue(o["MIESIAC_ROZL_NFZ"]);
    }
}

void TfrmFakturyZakupyTemplate::KopiaFaktury(int AZrodlo) {
    if (AZrodlo == BiezacyDokument())
        throw EKvnError(QStringLiteral("Wybrano bieżący dokument"));
    if (AZrodlo <= 0)
        return;
    m_dmSprzedazZakupy->KopiujSpecyfikacjeFaktury(false, true, true, AZrodlo);
    DekretacjaDokumentu();
}

void TfrmFakturyZakupyTemplate::DekretacjaDokumentu() {
    if (!OpisDefDokksiegowego)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    const QStringList cenniki = SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts);
    // Every line spreads by the same auxiliary registers: each is read once for the invoice.
    m_dmSprzedazZakupy->DekretacjaCalejFaktury(true);
    const auto pamiec = qScopeGuard([this] { m_dmSprzedazZakupy->DekretacjaCalejFaktury(false); });
    OpisDefDokksiegowego->WyczyscKsiegowania(false);
    TRekordSpecyfikacji rekord;
    m_dmSprzedazZakupy->NaglowekDoRekordu(rekord);
    m_dmSprzedazZakupy->DekretujSpecyfikacje(1, rekord, objFinanse(), cenniki);
    if (s.Active()) {
        s.DisableControls();
        const auto odmroz = qScopeGuard([&s] { s.EnableControls(); });
        s.First();
        while (!s.Eof()) {
            m_dmSprzedazZakupy->SpecyfikacjaDoRekordu(rekord);
            m_dmSprzedazZakupy->DekretujSpecyfikacje(1, rekord, objFinanse(), cenniki);
            s.Next();
        }
    }
    dmDokumentyKsiegowe()->Dekretuj(*OpisDefDokksiegowego, 1, false);
}

void TfrmFakturyZakupyTemplate::NowaPozycja() {
    m_dmSprzedazZakupy->NowaPozSpecyfikacji(0, true);
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    s.SetAutoCalcFields(true);
    if (OpisDefDokksiegowego) {
        s.FieldByName(QStringLiteral("TYPVAT"))
            .SetAsString(OpisDefDokksiegowego->PodRodzaj == u"IMP" ? QStringLiteral("Ż")
                                                                   : OpisDefDokksiegowego->DomyslnaStawkaVAT);
        if (Typ == u"F") {
            const TKvnParamList dane(Naglowek().FieldByName(QStringLiteral("DANE")).AsString());
            s.FieldByName(QStringLiteral("BONIFIKATA"))
                .SetAsFloat(dane.ReadAsFloat(kOgolne, QStringLiteral("Bonifikata"), 0));
        }
    }
    const QStringList cenniki = SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts);
    if (cenniki.size() == 1)
        s.FieldByName(QStringLiteral("CENNIK")).SetAsInteger(cenniki.first().section(u'=', 0, 0).toInt());
}

void TfrmFakturyZakupyTemplate::ZapiszPozycje() {
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    {
        dk.UsuwanieFaktury = true;
        const auto flaga = qScopeGuard([&dk] { dk.UsuwanieFaktury = false; });
        m_dmSprzedazZakupy->SpecyfikacjaFakturyZapisz();
    }
    if (!OpisDefDokksiegowego)
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    const QStringList cenniki = SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts);
    OpisDefDokksiegowego->WyczyscKsiegowania(false);
    TRekordSpecyfikacji nowy;
    m_dmSprzedazZakupy->SpecyfikacjaDoRekordu(nowy);
    m_dmSprzedazZakupy->DekretujSpecyfikacje(-1, m_dmSprzedazZakupy->RekordSpecyfikacji(), objFinanse(),
                                             cenniki);
    m_dmSprzedazZakupy->DekretujSpecyfikacje(1, nowy, objFinanse(), cenniki);
    dk.Dekretuj(*OpisDefDokksiegowego, 0, false);
    dk.PrzenumerujPK();
    const TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    FOstatniCennik = LiczbaJesliJest(s, QStringLiteral("CENNIK"));
    FOstatniaPozycjaCennika = LiczbaJesliJest(s, QStringLiteral("POZYCJACENNIKA"));
}

void TfrmFakturyZakupyTemplate::UsunPozycje() {
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    if (OpisDefDokksiegowego) {
        OpisDefDokksiegowego->WyczyscKsiegowania(false);
        TRekordSpecyfikacji rekord;
        m_dmSprzedazZakupy->SpecyfikacjaDoRekordu(rekord);
        m_dmSprzedazZakupy->DekretujSpecyfikacje(-1, rekord, objFinanse(),
                                                 SlownikCennikow(false).split(u'\n', Qt::SkipEmptyParts));
        dk.Dekretuj(*OpisDefDokksiegowego, 0, false);
        dk.PrzenumerujPK();
    }
    dk.UsuwanieFaktury = true;
    const auto flaga = qScopeGuard([&dk] { dk.UsuwanieFaktury = false; });
    m_dmSprzedazZakupy->SpecyfikacjaFakturyUsun();
}

void TfrmFakturyZakupyTemplate::UsunFakture() {
    UsunPozycjeFaktury();
    dmDokumentyKsiegowe()->DokumentyUsun();
}

void TfrmFakturyZakupyTemplate::UsunPozycjeFaktury() {
    TdmDokumentyKsiegowe& dk = *dmDokumentyKsiegowe();
    Przetwarzanie = true;
    dk.UsuwanieFaktury = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto przywroc = qScopeGuard([this, &dk] {
        Przetwarzanie = false;
        dk.UsuwanieFaktury = false;
        QGuiApplication::restoreOverrideCursor();
    });
    TKvnClientDataSet& s = *m_dmSprzedazZakupy->SpecyfikacjaFaktury();
    if (s.Active()) {
        s.DisableControls();
        const auto odmroz = qScopeGuard([&s] { s.EnableControls(); });
        s.First();
        while (!s.IsEmpty()) {
            PrzedUsunieciemPozycji();
            s.Delete();
        }
        s.ApplyUpdates(0);
    }
}
