#include "nfz/fSwiadczeniaOddzialu.h"

#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/stay/oSzpitala.h"
#include "nfz/jgp/gJGP_SZP.h"
#include "nfz/perdiem/gRozliczanieOsobodni.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmPobyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"

#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kKodMiejsca = QStringLiteral("KodMiejsca");
const QString kDataOd = QStringLiteral("DataOd");
const QString kDataDo = QStringLiteral("DataDo");

} // namespace

TfrmSwiadczeniaOddzialu::TfrmSwiadczeniaOddzialu(QWidget* parent) : TfrmSwiadczeniaTemplate(parent) {
    setWindowTitle(QStringLiteral("Świadczenia pacjenta"));
    const QString poza = QStringLiteral("!EDYCJAZEWNETRZNA\n!BLOKADAZEWNETRZNA\n!ARCHIWUM\n");
    const QString prawo = QStringLiteral("[USER]\nEDIT\n");
    actJGP->SetActionStates(QStringLiteral("[FORM]\nJGP\n!EDIT\n") + poza + prawo);
    actSzukaj->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n") + poza + prawo);
    actUsun->SetActionStates(QStringLiteral("[FORM]\nJESTSWIADCZENIE\n!EDIT\nBIEZACESWIADCZENIE\n!WNFZ\n") +
                             poza + prawo);
    actCanEdit->SetActionStates(QStringLiteral("[FORM]\nJESTSWIADCZENIE\nBIEZACESWIADCZENIE\n") + poza +
                                prawo);
    actOsobodni = new TKvnAction(ActionList(), QStringLiteral("Rozliczenie wg osobodni"));
    actOsobodni->setObjectName(QStringLiteral("actOsobodni"));
    actOsobodni->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n") + poza + prawo);
    actOsobodni->OnExecute = [this](QObject*) {
        if (TobjSzpitala* szpital = objSzpitala())
            WykonajRozliczanieOsobodni(szpital);
    };
    actJGP->BeforeExecute = [this](QObject*) { SprawdzPlatnikaNFZ(); };
    actJGP->OnExecute = [this](QObject*) {
        TobjSzpitala* szpital = objSzpitala();
        if (!szpital)
            return;
        UstawBiezaceSwiadczenia();
        // The window learns of what the dialog stored, whatever it answered.
        const auto powiadom = qScopeGuard([szpital] { szpital->Powiadom(); });
        WykonajJGP(szpital, false);
    };
    actPodmienJGP->BeforeExecute = [](QObject*) {
        if (!QuestionLines({QStringLiteral("Czy na pewno PODMIENIĆ jednorodną grupę pacjentów ?"),
                            QStringLiteral("to działanie można wykonać tylko wtedy, gdy nie można"),
                            QStringLiteral("anulować i wprowadzić nowego świadczenia z powodu blokady NFZ")}))
            throw EKvnAbort();
    };
    actPodmienJGP->OnExecute = [this](QObject*) {
        TobjSzpitala* szpital = objSzpitala();
        if (!szpital)
            return;
        // The replaced row stays in edit: the user saves or drops it here.
        const auto powiadom = qScopeGuard([szpital] { szpital->Powiadom(); });
        WykonajJGP(szpital, true);
    };
    for (TKvnAction* a : {actJGP, actPodmienJGP})
        a->setVisible(true);
    auto* osobodni = new TKvnBitBtn(QStringLiteral("Osobodni"), ButtonPanel());
    osobodni->SetKvnAction(actOsobodni);
    static_cast<QVBoxLayout*>(ButtonPanel()->layout())->addWidget(osobodni);
    QAction* pozycja = PopupMenu()->addAction(actOsobodni->text());
    connect(actOsobodni, &QAction::changed, pozycja, [this, pozycja] {
        pozycja->setEnabled(actOsobodni->isEnabled());
        pozycja->setVisible(actOsobodni->isVisible());
    });
    connect(pozycja, &QAction::triggered, actOsobodni, &QAction::trigger);

    actUprawnienia->setVisible(false);
    SeparatorPoUsun()->setVisible(false);
    PokazModyfikator(true);
    PageControl()->setTabVisible(PageControl()->indexOf(TabPOZ()), false);
    m_pesel = new QLabel(this);
    m_pesel->setObjectName(QStringLiteral("KluczPacjenta"));
    if (QWidget* naglowek = findChild<QLabel*>(QStringLiteral("lblPacjent")))
        if (auto* uklad = qobject_cast<QVBoxLayout*>(naglowek->parentWidget()->layout()))
            uklad->insertWidget(0, m_pesel);
}

void TfrmSwiadczeniaOddzialu::SprawdzPlatnikaNFZ() {
    const TobjSzpitala* szpital = objSzpitala();
    const KvnDataSet* pobyt = szpital ? szpital->dmPobyty()->Pobyty() : nullptr;
    const QString typ = MaWiersz(pobyt)
                            ? TekstJesliJest(*pobyt, QStringLiteral("DOK_UBEZP_TYP_INSTYTUCJI")).trimmed()
                            : QString();
    if (typ.isEmpty() || typ == u"P")
        throw EKvnError(QStringLiteral(
            "Pobyt nie dotyczy NFZ\n\r(aby to zmienić należy poprawić dane płatnika w opisie pobytu)"));
}

TobjSzpitala* TfrmSwiadczeniaOddzialu::objSzpitala() const {
    return dynamic_cast<TobjSzpitala*>(OpenDataObject());
}

void TfrmSwiadczeniaOddzialu::Install() {
    SetUserRights(QStringLiteral("ODDZIALY"), QStringLiteral("WIZYTY"), QStringLiteral("F"),
                  QStringLiteral("O"), Installed() ? Zaklad() : Kontekst<TKontekstSwiadczen>().Zaklad,
                  QString(), QString());
    TfrmSwiadczeniaTemplate::Install();
    if (!objSzpitala())
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    const KvnDataSet* pacjenci = dmSwiadczeniaPacjenta()->Pacjenci;
    m_pesel->setText(MaWiersz(pacjenci) ? TekstJesliJest(*pacjenci, QStringLiteral("PESEL")) : QString());
    SetFormState(QStringLiteral("JGP"), true);
    KvnTestForm();
}

void TfrmSwiadczeniaOddzialu::TestStanuWariantu() {
    const TobjSzpitala* szpital = objSzpitala();
    SetFormState(QStringLiteral("ARCHIWUM"), Installed() && szpital && !szpital->FCanEditDaneOddzialu);
}

QString TfrmSwiadczeniaOddzialu::PobierzZakwaterowanie() {
    TfrmSwiadczeniaTemplate::PobierzZakwaterowanie();
    TdmPobyty& pobyty = *objSzpitala()->dmPobyty();
    const KvnDataSet* pobyt = pobyty.Pobyty();
    const TKvnMemoRecordDataSet* memo = pobyty.PobytyMemo();
    const KvnField* pole =
        memo && memo->Active() ? memo->FindField(QStringLiteral("Zakwaterowanie")) : nullptr;
    const TKvnParamList lista(pole ? pole->AsString() : QString());
    for (int i = 0; i < lista.Count(); ++i) {
        const QString sekcja = QString::number(i);
        auto dane = std::make_unique<TDaneZakwaterowania>();
        dane->vKod = lista.ReadAsString(sekcja, kKodMiejsca);
        dane->vPoczatek = lista.ReadAsDate(sekcja, kDataOd, QDate());
        dane->vKoniec = lista.ReadAsDate(sekcja, kDataDo, QDate());
        FListaZakwaterowan.push_back({sekcja, std::move(dane)});
    }
    return MaWiersz(pobyt) ? Tekst(*pobyt, "OCENASPRAWNOSCI") : QString();
}

void TfrmSwiadczeniaOddzialu::ZapiszZakwaterowanie(const QString& ASprawnosc) {
    TfrmSwiadczeniaTemplate::ZapiszZakwaterowanie(ASprawnosc);
    TKvnParamList lista;
    for (size_t i = 0; i < FListaZakwaterowan.size(); ++i) {
        const TDaneZakwaterowania* dane = FListaZakwaterowan[i].Dane.get();
        if (!dane)
            continue;
        const QString sekcja = QString::number(i);
        lista.WriteAsString(sekcja, kKodMiejsca, dane->vKod);
        lista.WriteAsDate(sekcja, kDataOd, dane->vPoczatek);
        lista.WriteAsDate(sekcja, kDataDo, dane->vKoniec);
    }
    TdmPobyty& pobyty = *objSzpitala()->dmPobyty();
    KvnDataSet& pobyt = *pobyty.Pobyty();
    DoEdycji(pobyt);
    TKvnMemoRecordDataSet* memo = pobyty.PobytyMemo();
    if (!memo || !memo->Active())
        throw EKvnError(QStringLiteral("Brak danych pobytu"));
    DoEdycji(*memo);
    pobyt.FieldByName(QStringLiteral("OCENASPRAWNOSCI")).SetAsString(ASprawnosc);
    memo->FieldByName(QStringLiteral("Zakwaterowanie")).SetAsString(lista.ParamText());
    pobyty.PobytyZapisz();
}
