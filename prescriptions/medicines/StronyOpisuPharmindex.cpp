#include "prescriptions/medicines/StronyOpisuPharmindex.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "prescriptions/medicines/gPHI_browser.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// The description actions: name, title, text of the drug, form state.
struct OpisLeku {
    TKvnAction* TStronyOpisuPharmindex::*akcja;
    const char* nazwa;
    const char* tytul;
    const char* pole;
    const char* stan;
};

const OpisLeku kOpisy[] = {
    {&TStronyOpisuPharmindex::actDzialanie, "actDzialanie", "Działanie", "DRUGDESCACTIVITY", "DZIALANIE"},
    {&TStronyOpisuPharmindex::actWskazania, "actWskazania", "Wskazania", "DRUGDESCINDICATION", "WSKAZANIA"},
    {&TStronyOpisuPharmindex::actPrzeciwwskazania, "actPrzeciwwskazania", "Przeciwwskazania",
     "DRUGDESCCONTRIND", "PRZECIWWSKAZANIA"},
    {&TStronyOpisuPharmindex::actOstroznosc, "actOstroznosc", "Środki ostrożności", "DRUGDESCWARNING",
     "OSTROZNOSC"},
    {&TStronyOpisuPharmindex::actCiaza, "actCiaza", "Ciąża i laktacja", "DRUGDESCPREGN", "CIAZA"},
    {&TStronyOpisuPharmindex::actNiepozadane, "actNiepozadane", "Działania niepożądane", "DRUGDESCSIDEEFF",
     "NIEPOZADANE"},
    {&TStronyOpisuPharmindex::actInterakcje, "actInterakcje", "Interakcje", "DRUGDESCINTER", "INTERAKCJE"},
    {&TStronyOpisuPharmindex::actDawkowanie, "actDawkowanie", "Dawkowanie", "DRUGDESCDOSAGE", "DAWKOWANIE"},
    {&TStronyOpisuPharmindex::actUwagi, "actUwagi", "Uwagi", "DRUGDESCNOTES", "UWAGI"},
    {&TStronyOpisuPharmindex::actZawartosc, "actZawartosc", "Zawartość", "DRUGDESCCOMPOSITION", "ZAWIERA"},
};

TKvnDBEdit* Edycja(QWidget* parent, KvnDataSource* source, const char* pole) {
    auto* e = new TKvnDBEdit(parent);
    e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
    e->SetDataSource(source);
    e->SetDataField(QString::fromLatin1(pole));
    e->SetReadOnly(true);
    return e;
}

TKvnDBCheckBox* Znacznik(QWidget* parent, const QString& tytul, KvnDataSource* source, const char* pole,
                         const QString& wartosc) {
    auto* c = new TKvnDBCheckBox(tytul, parent);
    c->setObjectName(QStringLiteral("ch") + QString::fromLatin1(pole));
    c->ValueChecked = wartosc;
    c->SetDataSource(source);
    c->SetDataField(QString::fromLatin1(pole));
    c->SetReadOnly(true);
    return c;
}

QString Tekst(const char* tekst) {
    return QString::fromUtf8(tekst);
}

} // namespace

TStronyOpisuPharmindex::TStronyOpisuPharmindex(QWidget* parent, TKvnActionList* AActions,
                                               KvnDataSource* APakiet, KvnDataSource* ALek,
                                               KvnDataSource* ARefundacja)
    : QTabWidget(parent), m_actions(AActions), m_lek(ALek) {
    setObjectName(QStringLiteral("pcOpis"));
    const auto przycisk = [](QWidget* rodzic, TKvnAction* akcja) {
        auto* b = new TKvnBitBtn(akcja->text(), rodzic);
        b->setObjectName(QStringLiteral("btn") + akcja->objectName().mid(3));
        b->SetKvnAction(akcja);
        return b;
    };
    for (const OpisLeku& o : kOpisy) {
        auto* a = new TKvnAction(AActions, Tekst(o.tytul));
        a->setObjectName(QString::fromLatin1(o.nazwa));
        a->SetActionStates(QStringLiteral("[FORM]\n") + QString::fromLatin1(o.stan) + u'\n');
        const QString tytul = Tekst(o.tytul);
        const QString pole = QString::fromLatin1(o.pole);
        a->OnExecute = [this, tytul, pole](QObject*) {
            KvnDataSet* lek = m_lek->DataSet();
            const QString tekst = MaWiersz(lek) ? lek->FieldByName(pole).AsString() : QString();
            PokazTekstPharmindex(this, tytul, tekst);
        };
        this->*(o.akcja) = a;
    }

    auto* podstawowe = new QWidget(this);
    auto* lp = new QGridLayout(podstawowe);
    lbSkladniki = new QListWidget(podstawowe);
    lbSkladniki->setObjectName(QStringLiteral("lbSkladniki"));
    lbSkladniki->setToolTip(QStringLiteral("Podwójne kliknięcie wyszukuje wg składnika"));
    connect(lbSkladniki, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item && OnWybranySkladnik)
            OnWybranySkladnik(item->text());
    });
    lp->addWidget(new QLabel(QStringLiteral("Składniki"), podstawowe), 0, 0);
    lp->addWidget(lbSkladniki, 1, 0, 8, 1);
    auto* fp = new QFormLayout;
    fp->addRow(QStringLiteral("Klasa terapeutyczna"), Edycja(podstawowe, ALek, "DRUGTHERCLASS"));
    fp->addRow(QStringLiteral("Recepta"), Edycja(podstawowe, APakiet, "OpisTypuRecepty"));
    fp->addRow(QStringLiteral("Dostępność"), Edycja(podstawowe, APakiet, "OpisDostepnosci"));
    auto* atc = new TKvnDBMemo(podstawowe);
    atc->setObjectName(QStringLiteral("mOpisATC"));
    atc->SetDataSource(APakiet);
    atc->SetDataField(QStringLiteral("OpisATC"));
    atc->SetReadOnly(true);
    fp->addRow(QStringLiteral("ATC"), atc);
    fp->addRow(QStringLiteral("Dopuszczalna dawka dobowa"), Edycja(podstawowe, APakiet, "DopDawkaDob"));
    fp->addRow(Znacznik(podstawowe, QStringLiteral("Ref. dla honor.dawców krwi/przeszczepów"), APakiet,
                        "blooddonor", QStringLiteral("1")));
    fp->addRow(Znacznik(podstawowe, QStringLiteral("Refundacja w azbestozie"), APakiet, "asbestosis",
                        QStringLiteral("1")));
    fp->addRow(przycisk(podstawowe, actZawartosc));
    lp->addLayout(fp, 0, 1, 9, 1);
    addTab(podstawowe, QStringLiteral("Dane podstawowe"));

    auto* szczegolowe = new QWidget(this);
    auto* ls = new QGridLayout(szczegolowe);
    int n = 0;
    for (TKvnAction* a : {actDzialanie, actWskazania, actPrzeciwwskazania, actOstroznosc, actCiaza,
                          actNiepozadane, actInterakcje, actDawkowanie, actUwagi}) {
        ls->addWidget(przycisk(szczegolowe, a), n / 3, n % 3);
        ++n;
    }
    ls->setRowStretch(3, 1);
    addTab(szczegolowe, QStringLiteral("Dane szczegółowe"));

    auto* ryzyko = new QWidget(this);
    auto* fr = new QFormLayout(ryzyko);
    fr->addRow(QStringLiteral("Sprawność psychomotoryczna"), Edycja(ryzyko, APakiet, "OpisPojazdu"));
    fr->addRow(QStringLiteral("Centr. ośr. układu nerwowego"), Edycja(ryzyko, APakiet, "OpisNarkotyku"));
    fr->addRow(QStringLiteral("Okres laktacji"), Edycja(ryzyko, APakiet, "OpisLaktacji"));
    fr->addRow(QStringLiteral("Cały okres ciąży"), Edycja(ryzyko, APakiet, "OpisCiazy"));
    fr->addRow(QStringLiteral("I trymestr ciąży"), Edycja(ryzyko, APakiet, "OpisTrymestr1"));
    fr->addRow(QStringLiteral("II trymestr ciąży"), Edycja(ryzyko, APakiet, "OpisTrymestr2"));
    fr->addRow(QStringLiteral("III trymestr ciąży"), Edycja(ryzyko, APakiet, "OpisTrymestr3"));
    addTab(ryzyko, QStringLiteral("Ryzyko stosowania"));

    auto* refundacja = new QWidget(this);
    auto* lr = new QVBoxLayout(refundacja);
    grRefundacja = new TKvnDBGrid(refundacja);
    grRefundacja->setObjectName(QStringLiteral("grRefundacja"));
    grRefundacja->SetDataSource(ARefundacja);
    grRefundacja->AddColumn(QStringLiteral("DiseaseTypeOpis"), QString());
    grRefundacja->AddColumn(QStringLiteral("KodOdplatnosci"), QStringLiteral("Odpłatność"));
    grRefundacja->AddColumn(QStringLiteral("CenaPac"), QStringLiteral("Cena pacjenta"));
    grRefundacja->AddColumn(QStringLiteral("Age"), QStringLiteral("Ref. zależna od wieku"));
    grRefundacja->ColumnsChanged();
    lr->addWidget(grRefundacja, 1);
    auto* opisChoroby = new TKvnDBMemo(refundacja);
    opisChoroby->setObjectName(QStringLiteral("mDiseaseDesc"));
    opisChoroby->SetDataSource(ARefundacja);
    opisChoroby->SetDataField(QStringLiteral("DiseaseDesc"));
    opisChoroby->SetReadOnly(true);
    lr->addWidget(opisChoroby, 1);
    addTab(refundacja, QStringLiteral("Refundacja"));

    auto* producent = new QWidget(this);
    auto* fpr = new QFormLayout(producent);
    const auto dwa = [producent, APakiet](const char* a, const char* b) {
        auto* l = new QHBoxLayout;
        l->addWidget(Edycja(producent, APakiet, a));
        l->addWidget(Edycja(producent, APakiet, b));
        return l;
    };
    fpr->addRow(QStringLiteral("Producent"), Edycja(producent, ALek, "DRUGPRODNAME"));
    fpr->addRow(QStringLiteral("Odpowiedzialny w Polsce"), Edycja(producent, APakiet, "COMPANYNAME"));
    fpr->addRow(QStringLiteral("Ulica i nr domu"), Edycja(producent, APakiet, "COMPANYSTREET"));
    fpr->addRow(QStringLiteral("Kod pocztowy i miasto"), dwa("COMPANYZIP", "COMPANYCITY"));
    fpr->addRow(QStringLiteral("Telefon i fax"), dwa("COMPANYTEL", "COMPANYFAX"));
    fpr->addRow(QStringLiteral("E-mail"), Edycja(producent, APakiet, "COMPANYEMAIL"));
    fpr->addRow(QStringLiteral("Strona www"), Edycja(producent, APakiet, "COMPANYWWW"));
    addTab(producent, QStringLiteral("Producent"));
    setCurrentIndex(0);
}

void TStronyOpisuPharmindex::PokazSkladniki(const QString& ASkladniki) {
    lbSkladniki->clear();
    for (const QString& linia : ASkladniki.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype at = linia.indexOf(u'=');
        lbSkladniki->addItem(at < 0 ? linia : linia.mid(at + 1));
    }
}

void TStronyOpisuPharmindex::UstawStanyOpisu(const KvnDataSet* ALek) {
    const bool jest = MaWiersz(ALek);
    for (const OpisLeku& o : kOpisy)
        m_actions->SetFormState(
            QString::fromLatin1(o.stan),
            jest && !ALek->FieldByName(QString::fromLatin1(o.pole)).AsString().trimmed().isEmpty());
}
