#include "hospital/ward/fHistoriaPacjenta.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "orders/record/fZalacznikiRozne.h"

#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/session/dmDataBase.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBRadioGroup.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/memo/KvnMemoEditObject.h"
#include "ui/memo/MemoEditUnit.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

bool HistoriaPacjentaTylkoGabinet = false;

namespace {

void NaOstatni(KvnDataSet& d) {
    if (d.Active())
        d.Last();
}

// The grid's focus tells which list the user works in.
class Fokus : public QObject {
public:
    Fokus(QObject* parent, std::function<void()> gdyFokus)
        : QObject(parent), m_gdyFokus(std::move(gdyFokus)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn)
            m_gdyFokus();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_gdyFokus;
};

TKvnDBGrid* Siatka(QWidget* parent, KvnDataSource* source, const char* nazwa,
                   std::initializer_list<std::pair<const char*, const char*>> kolumny) {
    auto* g = new TKvnDBGrid(parent);
    g->setObjectName(QString::fromLatin1(nazwa));
    g->SetDataSource(source);
    for (const auto& k : kolumny)
        g->AddColumn(QString::fromLatin1(k.first), QString::fromUtf8(k.second));
    g->SetReadOnly(true);
    return g;
}

void Pole(QWidget* page, QFormLayout* layout, KvnDataSource* source, const char* caption, const char* field) {
    auto* e = new TKvnDBEdit(page);
    e->setObjectName(QStringLiteral("e") + QString::fromLatin1(field));
    e->SetDataSource(source);
    e->SetDataField(QString::fromLatin1(field));
    e->SetReadOnly(true);
    layout->addRow(QString::fromUtf8(caption), e);
}

// A code and its description side by side.
void KodIOpis(QWidget* page, QFormLayout* layout, KvnDataSource* source, const char* caption, const char* kod,
              const char* opis) {
    auto* wiersz = new QWidget(page);
    auto* h = new QHBoxLayout(wiersz);
    h->setContentsMargins(0, 0, 0, 0);
    for (const char* field : {kod, opis}) {
        auto* e = new TKvnDBEdit(wiersz);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(field));
        e->SetDataSource(source);
        e->SetDataField(QString::fromLatin1(field));
        e->SetReadOnly(true);
        h->addWidget(e, field == kod ? 1 : 4);
    }
    layout->addRow(QString::fromUtf8(caption), wiersz);
}

void Slownik(QWidget* page, QFormLayout* layout, KvnDataSource* source, const char* caption,
             const char* field, const char* slownik) {
    auto* c = new TKvnDBComboBox(page);
    c->setObjectName(QStringLiteral("c") + QString::fromLatin1(field));
    c->SetDictionary(QString::fromLatin1(slownik));
    c->SetDataSource(source);
    c->SetDataField(QString::fromLatin1(field));
    c->SetReadOnly(true);
    layout->addRow(QString::fromUtf8(caption), c);
}

TKvnDBMemo* Memo(QWidget* page, QBoxLayout* layout, KvnDataSource* source, const char* caption,
                 const char* field) {
    if (caption && *caption)
        layout->addWidget(new QLabel(QString::fromUtf8(caption), page));
    auto* m = new TKvnDBMemo(page);
    m->setObjectName(QStringLiteral("m") + QString::fromLatin1(field));
    m->SetDataSource(source);
    m->SetDataField(QString::fromLatin1(field));
    m->SetReadOnly(true);
    layout->addWidget(m, 1);
    return m;
}

// A long page scrolls instead of squeezing its memos.
QVBoxLayout* Przewijana(QWidget* page) {
    auto* zewnetrzny = new QVBoxLayout(page);
    zewnetrzny->setContentsMargins(0, 0, 0, 0);
    auto* przewijanie = new QScrollArea(page);
    przewijanie->setWidgetResizable(true);
    zewnetrzny->addWidget(przewijanie);
    auto* obszar = new QWidget(przewijanie);
    przewijanie->setWidget(obszar);
    return new QVBoxLayout(obszar);
}

// The memo record of a list's current row, read-only.
TKvnMemoRecordDataSet* MemoListy(QObject* owner, const char* name, const QStringList& struktura,
                                 KvnDataSource* lista) {
    auto* memo = new TKvnMemoRecordDataSet(owner);
    memo->setObjectName(QString::fromLatin1(name));
    memo->SetKvnMemoStructure(struktura);
    memo->KvnCreateFieldStructure(nullptr, nullptr);
    memo->Close();
    memo->SetDataSource(lista);
    memo->SetDataField(QStringLiteral("DANE"));
    return memo;
}

// The examination or entry form laid out by the template set of the row it follows.
TKvnMemoEditObject* Formularz(QObject* owner, const char* name, KvnDataSource* wpis, QTabWidget* strony,
                              TKvnMemoRecordDataSet* memo) {
    auto* edytor = new TKvnMemoEditObject(owner);
    edytor->setObjectName(QString::fromLatin1(name));
    edytor->SetPageControl(strony);
    edytor->SetKvnMemoRecordDataSet(memo);
    edytor->SetMemoDataSource(new KvnDataSource(owner));
    edytor->SetReadOnly(true);
    edytor->OnOdczytZestawu = [edytor](QObject*) { WczytajZestawStron(*edytor, 0); };
    edytor->SetDataField(QStringLiteral("ZESTAW"));
    edytor->SetDataSource(wpis);
    return edytor;
}

} // namespace

TfrmHistoriaPacjenta::TfrmHistoriaPacjenta(QWidget* parent)
    : TkvnEditForm(parent), FDane(std::make_unique<TKvnOpenDataObject>()),
      m_dmPobyty(std::make_unique<TdmPobyty>()), m_dmHistoria(std::make_unique<TdmHistoria>()),
      m_dmRuchPrzychodni(std::make_unique<TdmRuchPrzychodni>()),
      m_dmRuchSzpitalny(std::make_unique<TdmRuchSzpitalny>()),
      m_dmBadanieGabinetu(std::make_unique<TdmHistoria>()),
      m_dmBadanieOddzialu(std::make_unique<TdmHistoria>()) {
    setWindowTitle(QStringLiteral("Historia pacjenta"));
    BlokadaDokowania = true;
    FDane->SetState(QStringLiteral("HISTORIAPACJENTA"));
    for (TKvnClientDataSet* d :
         {m_dmPobyty->WykazPobytow(), m_dmHistoria->WykazHistorii(),
          m_dmRuchPrzychodni->WykazRuchuPrzychodni(), m_dmRuchSzpitalny->WykazRuchuOddzialowego()})
        d->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STATE"), QStringLiteral("HISTORIAPACJENTA"),
                                                  true);
    for (TdmHistoria* dm : {m_dmBadanieGabinetu.get(), m_dmBadanieOddzialu.get()})
        dm->Historia()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                               QStringLiteral("BADANIE"), true);
    BudujOkno();
}

TfrmHistoriaPacjenta::~TfrmHistoriaPacjenta() {
    for (KvnDataSource* s : {srcMemoGabinetu, srcMemoOddzialu})
        s->SetDataSet(nullptr);
    for (TKvnMemoEditObject* e : {MemoEditProcedura, MemoEditBadanieGabinetu, MemoEditBadanieOddzialu}) {
        e->SetDataSource(nullptr);
        e->MemoDataSource()->SetDataSet(nullptr);
    }
    for (TKvnMemoRecordDataSet* m : {m_memoProcedury, m_memoGabinetu, m_memoOddzialu})
        m->SetDataSource(nullptr);
    for (KvnDataSource* s : {srcProcedury, srcGabinety, srcOddzialy, srcPobyty})
        s->SetDataSet(nullptr);
}

void TfrmHistoriaPacjenta::BudujOkno() {
    srcProcedury = new KvnDataSource(this);
    srcProcedury->SetDataSet(m_dmHistoria->WykazHistorii());
    srcGabinety = new KvnDataSource(this);
    srcGabinety->SetDataSet(m_dmRuchPrzychodni->WykazRuchuPrzychodni());
    srcOddzialy = new KvnDataSource(this);
    srcOddzialy->SetDataSet(m_dmRuchSzpitalny->WykazRuchuOddzialowego());
    srcPobyty = new KvnDataSource(this);
    srcPobyty->SetDataSet(m_dmPobyty->WykazPobytow());

    auto* obszar = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, obszar, 1);
    auto* uklad = new QVBoxLayout(obszar);
    PageControl = new QTabWidget(obszar);
    uklad->addWidget(PageControl, 1);

    // Procedures.
    tsProcedury = new QWidget(PageControl);
    PageControl->addTab(tsProcedury, QStringLiteral("Procedury : badania, zabiegi, operacje, ..."));
    auto* p = new QVBoxLayout(tsProcedury);
    cbRodzaj = new TKvnComboBox(tsProcedury);
    cbRodzaj->setObjectName(QStringLiteral("cbRodzaj"));
    cbRodzaj->SetLocalDictionary({QStringLiteral("B=Badanie lekarskie"),
                                  QStringLiteral("L=Badanie laboratoryjne"),
                                  QStringLiteral("G=Badanie diagnostyczne"), QStringLiteral("Z=Zabieg"),
                                  QStringLiteral("O=Operacja")});
    p->addWidget(cbRodzaj);
    grdProcedury = Siatka(tsProcedury, srcProcedury, "grdProcedury",
                          {{"DATA", "Data"},
                           {"NAZWAPROCEDURY", "Nazwa procedury"},
                           {"NazwaZakladu", "Miejsce wykonania"},
                           {"OsobyNazwiskoImie", "Wykonał (-a)"}});
    p->addWidget(grdProcedury, 1);
    auto* pcProcedura = new QTabWidget(tsProcedury);
    auto* ogolne = new QWidget(pcProcedura);
    pcProcedura->addTab(ogolne, QStringLiteral("Dane ogólne"));
    auto* o = new QFormLayout(ogolne);
    Pole(ogolne, o, srcProcedury, "", "OpisTypuRodzaju");
    Pole(ogolne, o, srcProcedury, "Kiedy i gdzie wykonano", "DATA");
    Pole(ogolne, o, srcProcedury, "", "NazwaZakladu");
    Pole(ogolne, o, srcProcedury, "", "MKPM");
    Pole(ogolne, o, srcProcedury, "", "NAZWAPROCEDURY");
    Pole(ogolne, o, srcProcedury, "Ilość", "ILOSC");
    Pole(ogolne, o, srcProcedury, "Kto wykonał", "OsobyNazwiskoImie");
    Pole(ogolne, o, srcProcedury, "", "UWAGI");
    p->addWidget(pcProcedura);
    m_memoProcedury = MemoListy(this, "WykazHistoriiMemo", {}, srcProcedury);
    MemoEditProcedura = Formularz(this, "MemoEditProcedura", srcProcedury, pcProcedura, m_memoProcedury);

    // Office visits.
    tsGabinety = new QWidget(PageControl);
    PageControl->addTab(tsGabinety, QStringLiteral("Pobyty w gabinetach lekarskich"));
    auto* g = new QVBoxLayout(tsGabinety);
    cbTylkoGabinet = new QCheckBox(QStringLiteral("Tylko dane bieżącego gabinetu"), tsGabinety);
    cbTylkoGabinet->setObjectName(QStringLiteral("cbTylkoGabinet"));
    g->addWidget(cbTylkoGabinet);
    grdGabinety = Siatka(tsGabinety, srcGabinety, "grdGabinety",
                         {{"Prz_data_opis", "Data"},
                          {"CHOROBAZAS1", "Ch.zas"},
                          {"NAZWAZAKLADU", "Gabinet"},
                          {"OpisTypuWizyty", "Typ wizyty"},
                          {"OsobyNazwImie", "Lekarz / pielęgniarka"}});
    g->addWidget(grdGabinety, 1);
    pcGabinet = new QTabWidget(tsGabinety);
    auto* przyjecie = new QWidget(pcGabinet);
    pcGabinet->addTab(przyjecie, QStringLiteral("Dane przyjęciowe i rozpoznanie"));
    auto* gp = new QFormLayout(przyjecie);
    Pole(przyjecie, gp, srcGabinety, "Gdzie / kto", "NAZWAZAKLADU");
    Pole(przyjecie, gp, srcGabinety, "Przyjęcie dnia", "Prz_data_opis");
    Pole(przyjecie, gp, srcGabinety, "Nr księgi / NFZ", "NUMER");
    Pole(przyjecie, gp, srcGabinety, "", "NUMER_NFZ");
    Slownik(przyjecie, gp, srcGabinety, "Płatnik", "DOK_UBEZP_TYP_INSTYTUCJI", "DokUbezp_TypPlatnika");
    const char* const rozpoznaniaWizyty[][3] = {{"Rozpoznanie zasadnicze", "CHOROBAZAS1", "OpisChZas1"},
                                                {"", "CHOROBAZAS2", "OpisChZas2"},
                                                {"", "CHOROBAZAS3", "OpisChZas3"},
                                                {"Choroby współistniejące", "CHOROBAWSP1", "OpisChWsp1"},
                                                {"", "CHOROBAWSP2", "OpisChWsp2"},
                                                {"", "CHOROBAWSP3", "OpisChWsp3"},
                                                {"", "CHOROBAWSP4", "OpisChWsp4"},
                                                {"", "CHOROBAWSP5", "OpisChWsp5"}};
    for (const auto& r : rozpoznaniaWizyty)
        KodIOpis(przyjecie, gp, srcGabinety, r[0], r[1], r[2]);
    Pole(przyjecie, gp, srcGabinety, "", "OpisAnulowania");
    // The visit's free-text record follows the office list.
    m_memoGabinetu =
        MemoListy(this, "WykazRuchuPrzychodniMemo", TdmRuchPrzychodni::kStrukturaDanych, srcGabinety);
    TdmRuchPrzychodni::DawneMiejscaDanych(*m_memoGabinetu);
    srcMemoGabinetu = new KvnDataSource(this);
    srcMemoGabinetu->SetDataSet(m_memoGabinetu);
    auto* rozpoznanie = new QVBoxLayout;
    gp->addRow(rozpoznanie);
    Memo(przyjecie, rozpoznanie, srcMemoGabinetu, "Rozpoznanie", "Rozpoznanie");

    auto* obserwacje = new QWidget(pcGabinet);
    obserwacje->setObjectName(QStringLiteral("tsObserwacje"));
    pcGabinet->addTab(obserwacje, QStringLiteral("Obserwacje lekarskie"));
    QVBoxLayout* ob = Przewijana(obserwacje);
    const char* const obserwacjeLekarskie[][2] = {
        {"  Wywiad lekarski", "WywiadLekarski"},
        {"  Badanie lekarskie", "BadanieLekarskie"},
        {"  Badania dodatkowe", "WynikiBadan"},
        {"  Zastosowane leczenie", "Leczenie"},
        {"  Zalecenia, wydane skierowania i zaświadczenia", "Zalecenia"}};
    for (const auto& m : obserwacjeLekarskie)
        Memo(obserwacje, ob, srcMemoGabinetu, m[0], m[1])->setMinimumHeight(60);

    tsRehabilitacja = new QWidget(pcGabinet);
    tsRehabilitacja->setObjectName(QStringLiteral("tsRehabilitacja"));
    pcGabinet->addTab(tsRehabilitacja, QStringLiteral("Rehabilitacja"));
    QVBoxLayout* re = Przewijana(tsRehabilitacja);
    auto* reGora = new QFormLayout;
    re->addLayout(reGora);
    Pole(tsRehabilitacja, reGora, srcMemoGabinetu, "Pilność", "RehPilnosc");
    Memo(tsRehabilitacja, re, srcMemoGabinetu, "Cel zabiegów", "RehCelZabiegow")->setMinimumHeight(50);
    for (int i = 1; i <= 5; ++i) {
        auto* zabieg = new QFormLayout;
        re->addLayout(zabieg);
        const QByteArray rodzaj = "RehRodzaj" + QByteArray::number(i);
        const QByteArray okolica = "RehOkolica" + QByteArray::number(i);
        const QByteArray ilosc = "RehIlosc" + QByteArray::number(i);
        const QByteArray parametry = "RehParametry" + QByteArray::number(i);
        const QByteArray tytul = "Zabieg " + QByteArray::number(i);
        Slownik(tsRehabilitacja, zabieg, srcMemoGabinetu, tytul.constData(), rodzaj.constData(),
                "Rehabilitacja");
        Pole(tsRehabilitacja, zabieg, srcMemoGabinetu, "Okolica ciała", okolica.constData());
        Pole(tsRehabilitacja, zabieg, srcMemoGabinetu, "Ilość powtórzeń", ilosc.constData());
        Pole(tsRehabilitacja, zabieg, srcMemoGabinetu, "Parametry", parametry.constData());
    }

    tsDlaKierujacego = new QWidget(pcGabinet);
    tsDlaKierujacego->setObjectName(QStringLiteral("tsDlaKierujacego"));
    pcGabinet->addTab(tsDlaKierujacego, QStringLiteral("Dla lek.kierującego"));
    QVBoxLayout* lk = Przewijana(tsDlaKierujacego);
    rgDalszeLeczenie = new TKvnDBRadioGroup(QString(), tsDlaKierujacego);
    rgDalszeLeczenie->setObjectName(QStringLiteral("rgLK_skier_spec"));
    rgDalszeLeczenie->SetLocalDictionary(
        {QStringLiteral("0=nie wymaga aktualnie leczenia w  poradni specjalistycznej"),
         QStringLiteral("1=wymaga dalszego leczenia w poradni  specjalistycznej "),
         QStringLiteral("2=wydano skierowanie na hospitalizację")});
    rgDalszeLeczenie->SetDataSource(srcMemoGabinetu);
    rgDalszeLeczenie->SetDataField(QStringLiteral("LK_skier_spec"));
    rgDalszeLeczenie->SetReadOnly(true);
    lk->addWidget(rgDalszeLeczenie);
    auto* gdzie = new QFormLayout;
    lk->addLayout(gdzie);
    Pole(tsDlaKierujacego, gdzie, srcMemoGabinetu, "Gdzie", "LK_skier_spec_gdzie");
    const char* const dlaKierujacego[][2] = {{"Opis udzielonego świadczenia", "LK_opis"},
                                             {"Wskazówki w zakresie diagnostyki", "LK_wsk_diag"},
                                             {"Wskazówki w zakresie farmakoterapii", "LK_wsk_farm"},
                                             {"Wskazówki inne", "LK_wsk_inne"}};
    for (const auto& m : dlaKierujacego)
        Memo(tsDlaKierujacego, lk, srcMemoGabinetu, m[0], m[1])->setMinimumHeight(50);
    g->addWidget(pcGabinet);
    // The examination of the visit, after the visit's own pages.
    m_dmBadanieGabinetu->PodlaczMemo();
    MemoEditBadanieGabinetu = Formularz(this, "MemoEditBadanieGabinetu", m_dmBadanieGabinetu->srcHistoria(),
                                        pcGabinet, m_dmBadanieGabinetu->HistoriaMemo());

    // Ward stays.
    tsOddzialy = new QWidget(PageControl);
    PageControl->addTab(tsOddzialy, QStringLiteral("Pobyty na oddziałach szpitalnych"));
    auto* s = new QVBoxLayout(tsOddzialy);
    grdOddzialy = Siatka(tsOddzialy, srcOddzialy, "grdOddzialy",
                         {{"PRZ_DATA", "Od"}, {"WYP_DATA", "Do"}, {"NAZWA", "Oddział"}});
    s->addWidget(grdOddzialy, 1);
    auto* pcOddzial = new QTabWidget(tsOddzialy);
    auto* wypis = new QWidget(pcOddzial);
    pcOddzial->addTab(wypis, QStringLiteral("Przyjęcie, wypis, k. statyst."));
    auto* w = new QFormLayout(wypis);
    Pole(wypis, w, srcOddzialy, "Na oddziale od", "PRZ_DATA");
    Pole(wypis, w, srcOddzialy, "do", "WYP_DATA");
    Pole(wypis, w, srcOddzialy, "Ks. oddziału", "KsiegaOddzialu");
    Pole(wypis, w, srcOddzialy, "Ks. szpitala", "KsiegaSzpitala");
    Pole(wypis, w, srcOddzialy, "Lek.prowadzący", "OsobyNazwImie");
    Slownik(wypis, w, srcOddzialy, "Tryb wypisu", "WYP_TRYB", "TrybWypisuMz2002Oddzial");
    Slownik(wypis, w, srcOddzialy, "Płatnik", "DOK_UBEZP_TYP_INSTYTUCJI", "DokUbezp_TypPlatnika");
    const char* const kodyOddzialu[][3] = {{"Rozpoznanie zasadnicze", "CHOROBAZAS1", "OpisChZas1"},
                                           {"", "CHOROBAZAS2", "OpisChZas2"},
                                           {"", "CHOROBAZAS3", "OpisChZas3"},
                                           {"Choroby współistniejące", "CHOROBAWSP1", "OpisChWsp1"},
                                           {"", "CHOROBAWSP2", "OpisChWsp2"},
                                           {"", "CHOROBAWSP3", "OpisChWsp3"},
                                           {"Przyczyny zgonu", "PRZZGONU1", "OpisPRZZGONU1"},
                                           {"", "PRZZGONU2", "OpisPRZZGONU2"},
                                           {"", "PRZZGONU3", "OpisPRZZGONU3"},
                                           {"Po sekcji", "PRZZGONUSEK", "OpisPRZZGONUSEK"},
                                           {"Procedury", "PROCEDURY1", "OpisProc1"},
                                           {"", "PROCEDURY2", "OpisProc2"},
                                           {"", "PROCEDURY3", "OpisProc3"},
                                           {"", "PROCEDURY4", "OpisProc4"},
                                           {"", "PROCEDURY5", "OpisProc5"}};
    for (const auto& k : kodyOddzialu)
        KodIOpis(wypis, w, srcOddzialy, k[0], k[1], k[2]);
    // The ward stay's free-text record follows the ward list.
    m_memoOddzialu = MemoListy(this, "WykazRuchuOddzialowegoMemo",
                               TdmRuchSzpitalny::kStrukturaRuchuOddzialowego, srcOddzialy);
    srcMemoOddzialu = new KvnDataSource(this);
    srcMemoOddzialu->SetDataSet(m_memoOddzialu);
    auto* powiklania = new QVBoxLayout;
    w->addRow(powiklania);
    Memo(wypis, powiklania, srcMemoOddzialu, "  Powikłania", "RozpoznanieWypisowe");
    auto* informacyjna = new QWidget(pcOddzial);
    informacyjna->setObjectName(QStringLiteral("tsKartaInformacyjna"));
    pcOddzial->addTab(informacyjna, QStringLiteral("K. informacyjna"));
    QVBoxLayout* ki = Przewijana(informacyjna);
    const char* const karta[][2] = {{"  Rozpoznanie", "Rozpoznanie"},
                                    {"  Zalecenia", "Zalecenia"},
                                    {"  Leczenie", "Leczenie"},
                                    {"  Wyniki badań", "WynikiBadan"}};
    for (const auto& m : karta)
        Memo(informacyjna, ki, srcMemoOddzialu, m[0], m[1])->setMinimumHeight(60);
    s->addWidget(pcOddzial);
    m_dmBadanieOddzialu->PodlaczMemo();
    MemoEditBadanieOddzialu = Formularz(this, "MemoEditBadanieOddzialu", m_dmBadanieOddzialu->srcHistoria(),
                                        pcOddzial, m_dmBadanieOddzialu->HistoriaMemo());

    // The patient's stays.
    grdPobyty = Siatka(obszar, srcPobyty, "grdPobyty", {{"ZGL_DATA", "Data"}, {"OpisPobytu", "Pobyt"}});
    grdPobyty->setMaximumHeight(120);
    uklad->addWidget(grdPobyty);
    lblOpisPobytu = new QLabel(obszar);
    lblOpisPobytu->setObjectName(QStringLiteral("lblOpisPobytu"));
    uklad->addWidget(lblOpisPobytu);
    // The attachments of the procedure or of the office visit's examination, to look at.
    btnZalaczniki = new QPushButton(QStringLiteral("Załączniki"), obszar);
    btnZalaczniki->setObjectName(QStringLiteral("btnZalaczniki"));
    uklad->addWidget(btnZalaczniki);
    connect(btnZalaczniki, &QPushButton::clicked, this, [this] {
        RunReported([this] {
            const KvnDataSet* wpis = WpisZZalacznikami();
            if (wpis)
                TfrmZalacznikiRozne::Pokaz(wpis->FieldByName(QStringLiteral("GRAFIKA")).AsInteger(),
                                           wpis->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), false, {},
                                           FobjDaneWizyty, this);
        });
    });

    const struct {
        TKvnDBGrid* siatka;
        int lista;
    } listy[] = {{grdProcedury, 1}, {grdGabinety, 2}, {grdOddzialy, 3}};
    for (const auto& l : listy)
        l.siatka->installEventFilter(new Fokus(this, [this, lista = l.lista] { UstawAktywnaListe(lista); }));
    srcProcedury->OnDataChange = [this](KvnDataSource&, KvnField* f) {
        if (!f && FAktywnaLista == 1)
            Synchronizuj();
    };
    srcGabinety->OnDataChange = [this](KvnDataSource&, KvnField* f) {
        if (f)
            return;
        PokazWizyte();
        if (FAktywnaLista == 2)
            Synchronizuj();
    };
    srcOddzialy->OnDataChange = [this](KvnDataSource&, KvnField* f) {
        if (f)
            return;
        PokazPobytOddzialu();
        if (FAktywnaLista == 3)
            Synchronizuj();
    };
    srcPobyty->OnDataChange = [this](KvnDataSource&, KvnField* f) {
        if (!f)
            PokazPobyt();
    };
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int strona) {
        if (!FWCzasieOtwierania)
            UstawAktywnaListe(strona + 1);
    });
    connect(cbTylkoGabinet, &QCheckBox::toggled, this, [this](bool zaznaczony) {
        if (!FWCzasieOtwierania)
            RunReported([this, zaznaczony] { TylkoBiezacyGabinet(zaznaczony); });
    });
    cbRodzaj->OnChange = [this](QWidget*) {
        if (FWCzasieOtwierania)
            return;
        RunReported([this] {
            FDane->FieldByName(QStringLiteral("WarunkiHistorii"))->SetAsString(cbRodzaj->Value());
            m_dmHistoria->WykazHistoriiOtworz(*FDane);
            NaOstatni(*m_dmHistoria->WykazHistorii());
        });
    };
}

TKontekstHistoriiPacjenta TKontekstHistoriiPacjenta::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TobjDaneWizyty*>(AParam), AArgs.ArgsAsInteger(0), AArgs.ArgsAsString(1)};
}

void TfrmHistoriaPacjenta::Install() {
    const TKontekstHistoriiPacjenta& kontekst = Kontekst<TKontekstHistoriiPacjenta>();
    if (!Installed()) {
        FobjDaneWizyty = WymaganyObiekt(kontekst.Wizyta, "Brak obiektu danych wizyty");
        const int pacjent = FobjDaneWizyty->Pacjent();
        FDane->FieldByName(QStringLiteral("pacjent"))->SetAsInteger(pacjent);
        FDane->FieldByName(QStringLiteral("RuchOddzialuPacjentArchiwalny"))->SetAsInteger(pacjent);
        FDane->FieldByName(QStringLiteral("RuchOddzialuZakres"))->SetAsInteger(3);
        FDane->FieldByName(QStringLiteral("WarunkiHistorii"))->SetAsString(QString());
        m_dmRuchSzpitalny->FPacjenci = FobjDaneWizyty->dmPacjenci()->Pacjenci();
        cbTylkoGabinet->setVisible(FobjDaneWizyty->TypInstalacji() == u"A");
        PageControl->setCurrentWidget(tsGabinety);
        FAktywnaLista = 0;
    }
    TkvnEditForm::Install();
    FWCzasieOtwierania = true;
    auto koniec = qScopeGuard([this] { FWCzasieOtwierania = false; });
    FDane->FieldByName(QStringLiteral("KartaPacjenta"))->SetAsInteger(kontekst.KartaPacjenta);
    const QString& tytul = kontekst.Tytul;
    setWindowTitle(tytul.isEmpty() ? QStringLiteral("Historia pacjenta") : tytul);
    cbTylkoGabinet->setChecked(HistoriaPacjentaTylkoGabinet);
    OtworzListy(true);
    PokazWizyte();
    PokazPobytOddzialu();
    pcGabinet->setCurrentIndex(pcGabinet->count() - 1);
    btnZalaczniki->setVisible(TdmDataBase::GlobalRequired().Dokumenty());
}

void TfrmHistoriaPacjenta::OtworzListy(bool AWszystkie) {
    if (AWszystkie) {
        m_dmPobyty->WykazPobytowOtworz(*FDane, true);
        m_dmHistoria->WykazHistoriiOtworz(*FDane);
        NaOstatni(*m_dmHistoria->WykazHistorii());
    }
    const bool tylkoGabinet = !cbTylkoGabinet->isHidden() && cbTylkoGabinet->isChecked();
    FDane->FieldByName(QStringLiteral("zaklad"))->SetAsInteger(tylkoGabinet ? FobjDaneWizyty->Zaklad() : 0);
    m_dmRuchPrzychodni->WykazRuchuPrzychodniOtworz(*FDane);
    NaOstatni(*m_dmRuchPrzychodni->WykazRuchuPrzychodni());
    if (AWszystkie) {
        m_dmRuchSzpitalny->WykazRuchuOddzialowegoOtworz(*FDane);
        NaOstatni(*m_dmRuchSzpitalny->WykazRuchuOddzialowego());
    }
}

void TfrmHistoriaPacjenta::TylkoBiezacyGabinet(bool AZaznaczony) {
    HistoriaPacjentaTylkoGabinet = AZaznaczony;
    if (cbTylkoGabinet->isChecked() != AZaznaczony) {
        const QSignalBlocker blokada(cbTylkoGabinet);
        cbTylkoGabinet->setChecked(AZaznaczony);
    }
    OtworzListy(false);
}

void TfrmHistoriaPacjenta::UstawAktywnaListe(int ALista) {
    if (ALista < 1 || ALista > 3)
        return;
    FAktywnaLista = ALista;
    Synchronizuj();
}

void TfrmHistoriaPacjenta::Synchronizuj() {
    const KvnDataSet* lista = FAktywnaLista == 1   ? m_dmHistoria->WykazHistorii()
                              : FAktywnaLista == 2 ? m_dmRuchPrzychodni->WykazRuchuPrzychodni()
                              : FAktywnaLista == 3 ? m_dmRuchSzpitalny->WykazRuchuOddzialowego()
                                                   : nullptr;
    KvnDataSet& pobyty = *m_dmPobyty->WykazPobytow();
    if (!MaWiersz(lista) || !MaWiersz(&pobyty))
        return;
    const int pobyt = LiczbaJesliJest(*lista, "POBYT");
    if (pobyt > 0 && LiczbaJesliJest(pobyty, "KLUCZ") != pobyt)
        pobyty.Locate(QStringLiteral("KLUCZ"), pobyt);
}

void TfrmHistoriaPacjenta::PokazPobyt() {
    const KvnDataSet& pobyty = *m_dmPobyty->WykazPobytow();
    const KvnField* opis = MaWiersz(&pobyty) ? pobyty.FindField(QStringLiteral("OpisPobytu")) : nullptr;
    lblOpisPobytu->setText(opis ? opis->AsString() : QString());
}

int TfrmHistoriaPacjenta::Badanie(int APacjent, int APobyt, int AWizyta, int AZaklad) {
    return TdmHistoria::BadanieWizyty(APacjent, APobyt, AWizyta, AZaklad);
}

void TfrmHistoriaPacjenta::PokazWizyte() {
    const KvnDataSet& w = *m_dmRuchPrzychodni->WykazRuchuPrzychodni();
    if (!MaWiersz(&w)) {
        pcGabinet->setTabVisible(pcGabinet->indexOf(tsRehabilitacja), false);
        m_dmBadanieGabinetu->HistoriaWyczysc();
        return;
    }
    const int zaklad = LiczbaJesliJest(w, "ZAKLAD");
    pcGabinet->setTabVisible(pcGabinet->indexOf(tsRehabilitacja),
                             TdmZaklady::PoleZakladu(zaklad, QStringLiteral("TypOddzialu")) == u"R");
    int badanie = LiczbaJesliJest(w, "BADANIE");
    if (badanie == 0)
        badanie = Badanie(LiczbaJesliJest(w, "PACJENT"), LiczbaJesliJest(w, "POBYT"),
                          LiczbaJesliJest(w, "WIZYTA"), zaklad);
    if (badanie > 0)
        m_dmBadanieGabinetu->HistoriaOtworz(badanie);
    else
        m_dmBadanieGabinetu->HistoriaWyczysc();
}

void TfrmHistoriaPacjenta::PokazPobytOddzialu() {
    const KvnDataSet& r = *m_dmRuchSzpitalny->WykazRuchuOddzialowego();
    const int badanie = MaWiersz(&r) ? Badanie(LiczbaJesliJest(r, "PACJENT"), LiczbaJesliJest(r, "POBYT"),
                                               LiczbaJesliJest(r, "WIZYTA"), LiczbaJesliJest(r, "ZAKLAD"))
                                     : 0;
    if (badanie > 0)
        m_dmBadanieOddzialu->HistoriaOtworz(badanie);
    else
        m_dmBadanieOddzialu->HistoriaWyczysc();
}

const KvnDataSet* TfrmHistoriaPacjenta::WpisZZalacznikami() const {
    const KvnDataSet* wpis = nullptr;
    if (PageControl->currentWidget() == tsProcedury)
        wpis = m_dmHistoria->WykazHistorii();
    else if (PageControl->currentWidget() == tsGabinety)
        wpis = m_dmBadanieGabinetu->Historia();
    if (!MaWiersz(wpis) || !wpis->FindField(QStringLiteral("GRAFIKA")) ||
        wpis->FieldByName(QStringLiteral("GRAFIKA")).AsInteger() <= 0)
        return nullptr;
    return wpis;
}

void TfrmHistoriaPacjenta::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed())
        return;
    if (btnZalaczniki && !btnZalaczniki->isHidden())
        btnZalaczniki->setEnabled(WpisZZalacznikami() != nullptr);
    const KvnDataSet& w = *m_dmRuchPrzychodni->WykazRuchuPrzychodni();
    const KvnField* informacja =
        MaWiersz(&w) ? w.FindField(QStringLiteral("INFORMACJADLAKIERUJACEGO")) : nullptr;
    pcGabinet->setTabVisible(pcGabinet->indexOf(tsDlaKierujacego),
                             informacja && informacja->AsString().trimmed() == u"T");
}
