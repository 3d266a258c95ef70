// The ward stay record's pages by the ward's type, the choice buttons of its coded fields, the
// memo-form pages of the patient and the examination, and the actions that fill the examination
// and the information card from elsewhere.
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/text/KvnFuncPolish.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/fOddzial.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/prescriptions/dRecepty.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/KvnMemoPages.h"
#include "ui/memo/MemoEditUnit.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");

QStringList Linie(const QString& tekst) {
    return tekst.split(QRegularExpression(QStringLiteral("\r\n|\n")));
}

// A memo text with one more line; an empty memo starts with it.
QString DodajLinie(const QString& tekst, const QString& linia) {
    return tekst.isEmpty() ? linia : tekst + QStringLiteral("\r\n") + linia;
}

// A modal look-up of the registers, freed afterwards: the chosen row's column, null without a pick.
template <class F> QVariant WyborZListy(QWidget* AOkno, const TVarRecsArray& AArgs, const QString& AKolumna) {
    QPointer<F> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    QVariant wynik;
    TOpenFormParams params;
    params.Args = AArgs;
    params.Modal = true;
    params.MasterForm = qobject_cast<TkvnForm*>(AOkno);
    params.OnSetResult = [&wynik, &AKolumna](QObject*, KvnDataSet* wiersz) {
        if (MaWiersz(wiersz))
            wynik = wiersz->FieldByName(AKolumna).AsVariant();
    };
    OpenForm(okno, params);
    return wynik;
}

} // namespace

// --- Pages of the ward's type --------------------------------------------------------------------------

QStringList TfrmOddzial::OpisyDysfunkcji(bool ADziecko) {
    if (ADziecko)
        return {QStringLiteral("Mowy"),
                QStringLiteral("Połykania (dysfagia)"),
                QStringLiteral("Spastyczność kończyny górnej lub dolnej"),
                QStringLiteral("Opóźnienie lub upośledzenie rozwoju umysłowego"),
                QStringLiteral("Nabyte zaburzenia funkcji poznawczych"),
                QStringLiteral("Emocjonalno - osobowościowe"),
                QStringLiteral("Zachowania/konieczność stałego nadzoru"),
                QStringLiteral("Kontroli mikcji i defekacji"),
                QStringLiteral("Widzenia"),
                QStringLiteral("Padaczka"),
                QStringLiteral("Funkcji kończyn górnych")};
    return {QStringLiteral("Mowy"),
            QStringLiteral("Językowe"),
            QStringLiteral("Komunikacji interpersonalnej (inne niż dyzartria i afazja)"),
            QStringLiteral("Systemów uwagi"),
            QStringLiteral("Funkcji pamięciowych"),
            QStringLiteral("Wyższej org.ruchu (apraksje)"),
            QStringLiteral("Percepcyjne (agnozje)"),
            QStringLiteral("Systemu wykonawczego (programowania i kontroli świadomych zachowań celowych)"),
            QStringLiteral("Emocjonalno – osobowościowe"),
            QStringLiteral("Połykania (dysfagia)"),
            QString()};
}

void TfrmOddzial::BudujStronyTypu() {
    srcBadanieStandard = new KvnDataSource(this);
    const auto strona = [this](QWidget*& page, const QString& caption) {
        page = new QWidget(PageControl);
        page->setObjectName(caption);
        m_tytulyStron.insert(page, caption);
        page->hide();
        return UkladStrony(page);
    };
    const QString takNie = QStringLiteral("TakNie");

    QFormLayout* c = strona(NPoloznictwo, QStringLiteral("Ciąża i poród"));
    Edycja(NPoloznictwo, c, QStringLiteral("Która ciąża"), srcBadanieStandard, QStringLiteral("KtoraCiaza"));
    Edycja(NPoloznictwo, c, QStringLiteral("Który poród"), srcBadanieStandard, QStringLiteral("KtoryPorod"));
    Edycja(NPoloznictwo, c, QStringLiteral("Choroby w czasie ciąży"), srcBadanieStandard,
           QStringLiteral("CiazaChoroby"));
    Edycja(NPoloznictwo, c, QStringLiteral("Tygodnie ciąży"), srcBadanieStandard,
           QStringLiteral("CiazaTygodnie"));
    Edycja(NPoloznictwo, c, QStringLiteral("Czas odejścia wód płodowych"), srcBadanieStandard,
           QStringLiteral("CzasOdejsciaWod"));
    Edycja(NPoloznictwo, c, QStringLiteral("Przebieg porodu"), srcBadanieStandard,
           QStringLiteral("PrzebiegPorodu"), QStringLiteral("PrzebiegPorodu"));
    Notatka(NPoloznictwo, c, QString(), srcBadanieStandard, QStringLiteral("CiazaUwagi"));

    QFormLayout* n = strona(NNoworodek, QStringLiteral("Noworodek"));
    Edycja(NNoworodek, n, QStringLiteral("Waga [kg]"), srcBadanieStandard, QStringLiteral("NoworodekWaga"));
    Edycja(NNoworodek, n, QStringLiteral("Długość [cm]"), srcBadanieStandard,
           QStringLiteral("NoworodekDlugosc"));
    Edycja(NNoworodek, n, QStringLiteral("Stan ogólny wg. Apgar"), srcBadanieStandard,
           QStringLiteral("NoworodekApgar"));
    Edycja(NNoworodek, n, QStringLiteral("Hbd"), srcBadanieStandard, QStringLiteral("NoworodekHbd"));
    Edycja(NNoworodek, n, QStringLiteral("Hipotrofia"), srcBadanieStandard,
           QStringLiteral("NoworodekHipotrofia"), takNie);
    Edycja(NNoworodek, n, QStringLiteral("Niedotlenienie"), srcBadanieStandard,
           QStringLiteral("NoworodekNiedotlenienie"), takNie);
    Edycja(NNoworodek, n, QStringLiteral("Wielowodzie"), srcBadanieStandard,
           QStringLiteral("NoworodekWielowodzie"), takNie);
    Edycja(NNoworodek, n, QStringLiteral("Izolow.wada wrodzona"), srcBadanieStandard,
           QStringLiteral("IzolowanaWadaWrodzona"), takNie);
    Edycja(NNoworodek, n, QStringLiteral("Zak.wewnątrzmaciczne"), srcBadanieStandard,
           QStringLiteral("ZakazenieWewnatrzmaciczne"), QStringLiteral("ZakazenieWewnatrzmaciczne"));
    n->addRow(new QLabel(QStringLiteral("SZCZEPIENIA"), NNoworodek));
    Edycja(NNoworodek, n, QStringLiteral("EngerixB"), srcBadanieStandard,
           QStringLiteral("SzczepienieEngerixBSeria"));
    Edycja(NNoworodek, n, QStringLiteral("Data szczepienia"), srcBadanieStandard,
           QStringLiteral("SzczepienieEngerixBData"));
    Edycja(NNoworodek, n, QStringLiteral("BCG"), srcBadanieStandard, QStringLiteral("SzczepienieBCGSeria"));
    Edycja(NNoworodek, n, QStringLiteral("Data szczepienia"), srcBadanieStandard,
           QStringLiteral("SzczepienieBCGData"));
    Edycja(NNoworodek, n, QStringLiteral("Stan ogólny przy wypisie"), srcBadanieStandard,
           QStringLiteral("NoworodekStanWypisowy"));
    Notatka(NNoworodek, n, QString(), srcBadanieStandard, QStringLiteral("NoworodekUwagi"));

    QFormLayout* r = strona(NRehabilitacja, QStringLiteral("Rehabilitacja"));
    Edycja(NRehabilitacja, r, QStringLiteral("Liczba miesięcy od zachorowania"), srcPobyty,
           QStringLiteral("REH_IL_MC"));
    Edycja(NRehabilitacja, r, QStringLiteral("Dni od wypisu z poprz.ośr."), srcPobyty,
           QStringLiteral("REH_DNI_OD_WYPISU"));
    Edycja(NRehabilitacja, r, QStringLiteral("Ocena wg skali Barthel"), srcPobyty,
           QStringLiteral("OCENA_BARTHEL"));
    Edycja(NRehabilitacja, r, QStringLiteral("Ocena wg skali ASIA"), srcPobyty, QStringLiteral("OCENA_ASIA"));
    Edycja(NRehabilitacja, r, QStringLiteral("Ocena wg skali gmfes"), srcPobyty,
           QStringLiteral("OCENA_GMFES"));
    Edycja(NRehabilitacja, r, QStringLiteral("Ocena wg skali Rankina"), srcPobyty,
           QStringLiteral("OCENA_RANKIN"));
    Edycja(NRehabilitacja, r, QStringLiteral("Ocena wg skali NYHA"), srcPobyty,
           QStringLiteral("REH_SKALA_NYHA"), QStringLiteral("I=I\nII=II\nIII=III\nIV=IV"));
    Edycja(NRehabilitacja, r,
           QStringLiteral("Kwalifikacja do udzielenia świadczenia z rehabilitacji ogólnoustrojowej według"),
           srcPobyty, QStringLiteral("KWALIF_WEDLUG"),
           QStringLiteral("1=procedury medycznej ICD-9\n2=choroby ICD-10"));
    m_kwalifProcedura = Edycja(NRehabilitacja, r, QStringLiteral("Wg procedury"), srcPobyty,
                               QStringLiteral("KWALIF_PROCEDURA"));
    m_kwalifPrzyczyna = Edycja(NRehabilitacja, r, QStringLiteral("Wg przyczyny"), srcPobyty,
                               QStringLiteral("KWALIF_PRZYCZYNA"));
    Edycja(NRehabilitacja, r, QStringLiteral("Dziecko"), srcPobyty, QStringLiteral("DZIECKO"), takNie);
    r->addRow(new QLabel(QStringLiteral("ZABURZENIA :"), NRehabilitacja));
    const QStringList opisy = OpisyDysfunkcji(false);
    for (int n = 0; n < 11; ++n) {
        const QChar wiersz(u'A' + n);
        auto* pole = new QWidget(NRehabilitacja);
        auto* uklad = new QHBoxLayout(pole);
        uklad->setContentsMargins(0, 0, 0, 0);
        auto* rodzaj = new TKvnDBComboBox(pole);
        rodzaj->setObjectName(QStringLiteral("eDYSFUNKCJA_RODZAJ_") + wiersz);
        rodzaj->SetDataSource(srcPobyty);
        rodzaj->SetDataField(QStringLiteral("DYSFUNKCJA_RODZAJ_") + wiersz);
        rodzaj->SetDictionary(takNie);
        auto* stopien = new TKvnDBEdit(pole);
        stopien->setObjectName(QStringLiteral("eDYSFUNKCJA_STOPIEN_") + wiersz);
        stopien->SetDataSource(srcPobyty);
        stopien->SetDataField(QStringLiteral("DYSFUNKCJA_STOPIEN_") + wiersz);
        m_edycje << rodzaj << stopien;
        uklad->addWidget(rodzaj, 1);
        uklad->addWidget(new QLabel(QStringLiteral("stopień"), pole));
        uklad->addWidget(stopien);
        auto* opis = new QLabel(opisy.at(n), NRehabilitacja);
        opis->setObjectName(QStringLiteral("lblDysfunkcja") + wiersz);
        lblDysfunkcje << opis;
        r->addRow(opis, pole);
        if (n == 10)
            m_dysfunkcjaK << pole;
    }
}

void TfrmOddzial::UstawStronyTypu() {
    const QList<std::pair<QWidget*, bool>> strony = {
        {NPoloznictwo, FPoloznictwo && !FTylkoPodstawoweDane},
        {NNoworodek, FNoworodki && !FTylkoPodstawoweDane},
        {NRehabilitacja, FRehabilitacja},
    };
    bool zmiana = false;
    for (const auto& [strona, widoczna] : strony) {
        zmiana = zmiana || widoczna != StronaWidoczna(strona);
        UstawStrone(strona, m_tytulyStron.value(strona), widoczna);
    }
    if (zmiana)
        UlozStrony();
}

// --- Choice buttons --------------------------------------------------------------------------------

void TfrmOddzial::DodajWybor(const QString& AWidget, KvnDataSource* ASource, const QString& AField,
                             char AKind, const QString& ADescription) {
    auto* pole = findChild<QWidget*>(AWidget);
    auto* form = pole ? qobject_cast<QFormLayout*>(pole->parentWidget()->layout()) : nullptr;
    if (!form)
        return;
    auto* wiersz = new QWidget(pole->parentWidget());
    auto* uklad = new QHBoxLayout(wiersz);
    uklad->setContentsMargins(0, 0, 0, 0);
    delete form->replaceWidget(pole, wiersz);
    TWybor w{AField, ASource, AKind, new QToolButton(wiersz), new QToolButton(wiersz)};
    w.wybierz->setObjectName(QStringLiteral("btnWybierz") + AField);
    w.wybierz->setText(QStringLiteral("..."));
    w.wybierz->setToolTip(QStringLiteral("Wybór"));
    w.wyczysc->setObjectName(QStringLiteral("btnWyczysc") + AField);
    w.wyczysc->setText(QStringLiteral("X"));
    w.wyczysc->setToolTip(QStringLiteral("Wyczyszczenie"));
    uklad->addWidget(w.wybierz);
    uklad->addWidget(pole, ADescription.isEmpty() ? 1 : 0);
    if (!ADescription.isEmpty()) {
        auto* opis = new TKvnDBEdit(wiersz);
        opis->setObjectName(QStringLiteral("e") + ADescription);
        opis->SetDataSource(ASource);
        opis->SetDataField(ADescription);
        opis->SetReadOnly(true);
        m_tylkoDoOdczytu << opis;
        uklad->addWidget(opis, 1);
    }
    uklad->addWidget(w.wyczysc);
    connect(w.wybierz, &QToolButton::clicked, this,
            [this, AField] { RunReported([&] { Wybierz(AField); }); });
    connect(w.wyczysc, &QToolButton::clicked, this,
            [this, AField] { RunReported([&] { Wyczysc(AField); }); });
    if (pole == m_kwalifProcedura)
        m_kwalifProcedura = wiersz;
    else if (pole == m_kwalifPrzyczyna)
        m_kwalifPrzyczyna = wiersz;
    m_wybory << w;
}

void TfrmOddzial::BudujWybory() {
    DodajWybor(QStringLiteral("eOsobyNazwImie"), srcOddzial, QStringLiteral("LEKARZ"), 'L');
    const auto kod = [this](const char* pole, const char* opis, char rodzaj, KvnDataSource* zrodlo) {
        DodajWybor(QStringLiteral("e") + QString::fromLatin1(pole), zrodlo, QString::fromLatin1(pole), rodzaj,
                   QString::fromLatin1(opis));
    };
    for (int n = 1; n <= 3; ++n) {
        const QByteArray i = QByteArray::number(n);
        kod("CHOROBAZAS" + i, "OpisChZas" + i, 'I', srcOddzial);
        kod("CHOROBAWSP" + i, "OpisChWsp" + i, 'I', srcOddzial);
        kod("PRZZGONU" + i, "OpisPRZZGONU" + i, 'I', srcOddzial);
    }
    kod("PRZZGONUSEK", "OpisPRZZGONUSEK", 'I', srcOddzial);
    for (int n = 1; n <= 5; ++n) {
        const QByteArray i = QByteArray::number(n);
        kod("PROCEDURY" + i, "OpisProc" + i, 'P', srcOddzial);
    }
    kod("ZAKAZENIE", "OpisZakazenia", 'I', srcPobyty);
    kod("KWALIF_PROCEDURA", "kwalif_NazwaProcedury", 'P', srcPobyty);
    kod("KWALIF_PRZYCZYNA", "kwalif_opisPrzyczyny", 'I', srcPobyty);
    DodajWybor(QStringLiteral("eKOLEJKA_ZAKLAD_OPIS"), srcDaneRuchu, QStringLiteral("KOLEJKA_ZAKLAD"), 'Z');
    DodajWybor(QStringLiteral("eKOLEJKA_PROCEDURA_OPIS"), srcDaneRuchu, QStringLiteral("KOLEJKA_PROCEDURA"),
               'K');
}

QToolButton* TfrmOddzial::PrzyciskWyboru(const QString& AField) const {
    for (const TWybor& w : m_wybory)
        if (w.pole.compare(AField, Qt::CaseInsensitive) == 0)
            return w.wybierz;
    return nullptr;
}

QToolButton* TfrmOddzial::PrzyciskCzyszczenia(const QString& AField) const {
    for (const TWybor& w : m_wybory)
        if (w.pole.compare(AField, Qt::CaseInsensitive) == 0)
            return w.wyczysc;
    return nullptr;
}

KvnDataSet& TfrmOddzial::ZbiorWyboru(const TWybor& AWybor) const {
    KvnDataSet* d = AWybor.zrodlo->DataSet();
    if (!MaWiersz(d))
        throw EKvnError(QStringLiteral("Brak danych pobytu"));
    return *d;
}

void TfrmOddzial::Wybierz(const QString& AField) {
    const auto it = std::find_if(m_wybory.cbegin(), m_wybory.cend(), [&AField](const TWybor& w) {
        return w.pole.compare(AField, Qt::CaseInsensitive) == 0;
    });
    if (it == m_wybory.cend() || !FobjSzpitala)
        return;
    const TWybor& w = *it;
    KvnDataSet& d = ZbiorWyboru(w);
    const int oddzial = FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
    const QString nazwaOddzialu =
        FobjSzpitala->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString();
    QVariant wynik;
    switch (w.rodzaj) {
    case 'I':
        wynik = TtrSeekICD10::Wybierz(FtrSeekICD10);
        if (wynik.toString().isEmpty())
            return;
        break;
    case 'P':
        wynik = WyborZListy<TskProcedury>(this, {oddzial, nazwaOddzialu}, QStringLiteral("MKPM"));
        break;
    case 'K':
        wynik = WyborZListy<TskProcedury>(this, {}, QStringLiteral("KLUCZ"));
        break;
    case 'L':
        wynik = WyborZListy<TskOsoby>(this, {false, true, QChar(u'L'), QChar(u'Z'), oddzial, nazwaOddzialu},
                                      QStringLiteral("KLUCZ"));
        break;
    case 'Z':
        wynik = WyborZListy<TskZaklady>(this, {QChar(u'O')}, QStringLiteral("KLUCZ"));
        break;
    default:
        return;
    }
    if (wynik.isNull())
        return;
    DoEdycji(d);
    d.FieldByName(w.pole).SetAsVariant(wynik);
    if (w.rodzaj == 'L')
        FobjSzpitala->DaneIzbyDoModulow();
}

void TfrmOddzial::Wyczysc(const QString& AField) {
    for (const TWybor& w : m_wybory)
        if (w.pole.compare(AField, Qt::CaseInsensitive) == 0) {
            KvnDataSet& d = ZbiorWyboru(w);
            DoEdycji(d);
            d.FieldByName(w.pole).Clear();
            return;
        }
}

void TfrmOddzial::StanyWyborow(bool ACanEdit) {
    for (const TWybor& w : m_wybory) {
        const KvnDataSet* d = w.zrodlo->DataSet();
        const KvnField* f = MaWiersz(d) ? d->FindField(w.pole) : nullptr;
        w.wybierz->setVisible(ACanEdit);
        w.wyczysc->setVisible(ACanEdit && f && !f->AsString().trimmed().isEmpty());
    }
    for (TKvnMemoEditObject* e : {MemoEditPacjent, MemoEditBadanie})
        if (e->ReadOnly() == ACanEdit)
            e->SetReadOnly(!ACanEdit);
    if (!FRehabilitacja)
        return;
    const KvnDataSet* pobyt = srcPobyty->DataSet();
    const auto pole = [pobyt](const char* nazwa) {
        return MaWiersz(pobyt) ? pobyt->FieldByName(QString::fromLatin1(nazwa)).AsString().trimmed()
                               : QString();
    };
    // The page's rows lie in the form inside its scroll area.
    if (auto* form = qobject_cast<QFormLayout*>(m_kwalifProcedura->parentWidget()->layout())) {
        form->setRowVisible(m_kwalifProcedura, pole("KWALIF_WEDLUG") == u"1");
        form->setRowVisible(m_kwalifPrzyczyna, pole("KWALIF_WEDLUG") == u"2");
        const bool dziecko = pole("DZIECKO") == u"T";
        const QStringList opisy = OpisyDysfunkcji(dziecko);
        for (int n = 0; n < lblDysfunkcje.size(); ++n)
            lblDysfunkcje.at(n)->setText(opisy.at(n));
        for (QWidget* k : m_dysfunkcjaK)
            form->setRowVisible(k, dziecko);
    }
}

// --- Memo-form pages and the actions that fill the record --------------------------------------------

void TfrmOddzial::BudujAkcjeKarty() {
    srcPacjenciMemo = new KvnDataSource(this);
    srcBadanieMemo = new KvnDataSource(this);
    const auto edytor = [this](TKvnMemoRecordDataSet*& memo, TKvnMemoEditObject*& edytor,
                               KvnDataSource* zrodlo, KvnDataSource* memoZrodlo, const QString& nazwa) {
        edytor = EdytorStronMemo(this, PageControl, zrodlo, memoZrodlo, nazwa, memo);
        edytor->SetPopupMenu(frmPopupMenu);
        TKvnMemoEditObject* e = edytor;
        edytor->OnOdczytZestawu = [this, e](QObject*) {
            if (!FTylkoPodstawoweDane)
                WczytajZestawStron(*e, 0);
        };
    };
    edytor(PacjenciMemoDataSet, MemoEditPacjent, srcPacjenci, srcPacjenciMemo, QStringLiteral("Pacjent"));
    edytor(BadanieMemoDataSet, MemoEditBadanie, srcBadanie, srcBadanieMemo, QStringLiteral("Badanie"));

    TKvnActionList* list = ActionList();
    const QString stany = kForm + QStringLiteral("JESTPOBYT\nCANEDIT\n[USER]\nEDIT\n");
    const auto akcja = [list, &stany](const QString& caption) {
        return NowaAkcja<TKvnAction>(list, caption, stany);
    };
    actInitBadanie = akcja(QStringLiteral("Inicjowanie danych badania na zakładce"));
    actInitBadanie->OnExecute = [this](QObject*) { MemoEditBadanie->Inicjowanie(QString()); };
    actInitPacjent = akcja(QStringLiteral("Inicjowanie danych pacjenta na zakładce"));
    actInitPacjent->OnExecute = [this](QObject*) { MemoEditPacjent->Inicjowanie(QString()); };
    actPoprzednieBadanie = akcja(QStringLiteral("Z poprzedniego pobytu"));
    actPoprzednieBadanie->OnExecute = [this](QObject*) { PoprzednieBadanie(); };
    kvnReceptaDoKarty = akcja(QStringLiteral("Pobranie danych z wystawionych recept"));
    kvnReceptaDoKarty->OnExecute = [this](QObject*) { ReceptaDoKarty(); };
    kvnLekiDoKarty = akcja(QStringLiteral("Pobranie podsumowania farmakoterapii"));
    kvnLekiDoKarty->OnExecute = [this](QObject*) { LekiDoKarty(); };

    QMenu* menu = nullptr;
    for (QAction* a : MainMenu->actions())
        if (a->menu() && a->text() == u"Pobyt")
            menu = a->menu();
    for (QAction* a : {static_cast<QAction*>(actInitBadanie), static_cast<QAction*>(actInitPacjent),
                       static_cast<QAction*>(actPoprzednieBadanie), static_cast<QAction*>(kvnReceptaDoKarty),
                       static_cast<QAction*>(kvnLekiDoKarty)}) {
        if (menu)
            menu->addAction(a);
        frmPopupMenu->addAction(a);
    }
}

void TfrmOddzial::PowiazEdytory() {
    if (FdmBadanie)
        srcBadanieStandard->SetDataSet(FdmBadanie->HistoriaMemo());
    FobjSzpitala->SetKvnObject(QStringLiteral("MemoEditPacjent"), MemoEditPacjent);
    FobjSzpitala->SetKvnObject(QStringLiteral("MemoEditBadanie"), MemoEditBadanie);
    FobjSzpitala->SetKvnObject(QStringLiteral("PlikDoWorda_Q"), PacjenciMemoDataSet);
    FobjSzpitala->SetKvnObject(QStringLiteral("PlikDoWorda_E"), BadanieMemoDataSet);
}

void TfrmOddzial::UstawZestawyStron() {
    if (FTylkoPodstawoweDane || !FobjSzpitala)
        return;
    const KvnDataSet* zaklady = FobjSzpitala->dmZaklady()->Zaklady();
    const auto zestaw = [zaklady](const char* pole) {
        return MaWiersz(zaklady) ? zaklady->FieldByName(QString::fromLatin1(pole)).AsString().trimmed()
                                 : QString();
    };
    MemoEditBadanie->SetZestaw(zestaw("ZESTAW"));
    MemoEditPacjent->SetZestaw(zestaw("ZESTAWPAC"));
}

void TfrmOddzial::PoprzednieBadanie() {
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    QString dane;
    if (!TdmRuchSzpitalny::BadaniePoprzedniegoPobytu(
            FobjSzpitala->Pacjent(), FobjSzpitala->Pobyt(),
            FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger(),
            ruch.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime().date(), dane))
        throw EKvnError(QStringLiteral("Brak danych o poprzednim pobycie pacjenta"));
    MemoEditBadanie->Inicjowanie(dane);
}

void TfrmOddzial::LekiDoKarty() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("FARMAKOTERAPIA"));
    o.FieldByName(QStringLiteral("PacjentFarmakoterapii"))->SetAsInteger(FobjSzpitala->Pacjent());
    o.FieldByName(QStringLiteral("PobytFarmakoterapii"))->SetAsInteger(FobjSzpitala->Pobyt());
    o.FieldByName(QStringLiteral("ZakladFarmakoterapii"))
        ->SetAsInteger(ruch.FieldByName(QStringLiteral("ZAKLAD")).AsInteger());
    o.FieldByName(QStringLiteral("TylkoBiezacyZakladFarmakoterapii"))->SetAsBoolean(true);
    // The ward's own administrations carry the ward row's visit; without it only those of the
    // first visit would be summed.
    o.FieldByName(QStringLiteral("WizytaFarmakoterapii"))
        ->SetAsInteger(ruch.FieldByName(QStringLiteral("WIZYTA")).AsInteger());
    TdmDokumentyMagazynowe magazyn;
    magazyn.SumyLekowOtworz(o);
    KvnDataSet* sumy = magazyn.SumyLekow();
    if (!MaWiersz(sumy))
        throw EKvnError(QStringLiteral("Brak danych o farmakoterapii"));
    DoEdycji(*FdmPobyty->Pobyty());
    KvnDataSet& memo = *FdmPobyty->PobytyMemo();
    DoEdycji(memo);
    KvnField& leczenie = memo.FieldByName(QStringLiteral("Leczenie"));
    QString tekst = leczenie.AsString();
    while (tekst.endsWith(u'\n') || tekst.endsWith(u'\r'))
        tekst.chop(1);
    bool pierwszy = true;
    QString grupa;
    for (sumy->First(); !sumy->Eof(); sumy->Next()) {
        const auto pole = [sumy](const char* nazwa) {
            return sumy->FieldByName(QString::fromLatin1(nazwa)).AsString();
        };
        if (pierwszy || pole("Grupa") != grupa) {
            if (!tekst.isEmpty())
                tekst = DodajLinie(tekst, QString());
            tekst = DodajLinie(tekst, pole("OpisGrupy"));
            tekst = DodajLinie(tekst, QString());
            grupa = pole("Grupa");
            pierwszy = false;
        }
        tekst = DodajLinie(tekst, QStringLiteral("   ") + pole("Nazwa_handlowa") + QStringLiteral(" -> ") +
                                      pole("DAWKA") + u' ' + pole("JM"));
    }
    leczenie.SetAsString(tekst);
}

void TfrmOddzial::ReceptaDoKarty() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("WarunkiReceptPacjenta"))->SetAsInteger(0);
    o.FieldByName(QStringLiteral("TylkoReceptyBiezacegoZakladu"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(FobjSzpitala->Pacjent());
    o.FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(FobjSzpitala->Pobyt());
    o.FieldByName(QStringLiteral("Zaklad"))->SetAsInteger(FobjSzpitala->Zaklad());
    o.FieldByName(QStringLiteral("Wizyta"))->SetAsInteger(FobjSzpitala->Wizyta());
    TdmRecepty recepty;
    recepty.ReceptyPacjentaOtworz(o, false, QStringLiteral("P"), true, false, true);
    KvnDataSet& pozycje = *recepty.Recepty();
    if (!MaWiersz(&pozycje))
        throw EKvnError(QStringLiteral("Brak recepty"));
    DoEdycji(*FdmPobyty->Pobyty());
    KvnDataSet& memo = *FdmPobyty->PobytyMemo();
    DoEdycji(memo);
    KvnField& zalecenia = memo.FieldByName(QStringLiteral("Zalecenia"));
    // A memo's last line break ends its last line, it does not begin another.
    QString tekst = zalecenia.AsString();
    while (tekst.endsWith(u'\n') || tekst.endsWith(u'\r'))
        tekst.chop(1);
    if (!tekst.isEmpty())
        tekst = DodajLinie(tekst, QString());
    KvnDataSet& naglowek = *recepty.NaglowekRecepty();
    for (pozycje.First(); !pozycje.Eof(); pozycje.Next()) {
        const auto pole = [&pozycje](const char* nazwa) {
            return pozycje.FieldByName(QString::fromLatin1(nazwa)).AsString();
        };
        QString linia = pole("NAZWAIOPIS") + QStringLiteral(" -> ") + pole("ILOSC") + u' ' + pole("JM");
        const QString dawkowanie = Linie(pole("DAWKOWANIE")).join(u' ').trimmed();
        if (!dawkowanie.isEmpty())
            linia += QStringLiteral(" (") + dawkowanie + u')';
        const bool jestNaglowek = MaWiersz(&naglowek) &&
                                  naglowek.Locate(QStringLiteral("KLUCZ"),
                                                  pozycje.FieldByName(QStringLiteral("RECEPTA")).AsInteger());
        const QString pin =
            jestNaglowek ? naglowek.FieldByName(QStringLiteral("P1_PIN")).AsString().trimmed() : QString();
        if (!pin.isEmpty())
            linia += QStringLiteral(" -> PIN ") + pin;
        tekst = DodajLinie(tekst, linia);
    }
    zalecenia.SetAsString(tekst);
}
