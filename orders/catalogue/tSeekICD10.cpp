#include "orders/catalogue/tSeekICD10.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnFuncText.h"
#include "orders/catalogue/dProcedury.h"
#include "platform/data/KvnDataSet.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnRecordLink.h"
#include "ui/grid/KvnDBGrid.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

QColor KolorOstrzezenia() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && program->ColorWarning.isValid() ? program->ColorWarning : QColor(Qt::red);
}

} // namespace

TtrSeekICD10::TtrSeekICD10(QWidget* parent) : TkvnTreeSeekForm(parent) {
    setWindowTitle(QStringLiteral("Wybór rozpoznania ICD-10"));

    // Dane gets the chapter and the description beside the template's keys and names.
    Dane->Close();
    Dane->FieldDefs().Add(QStringLiteral("Rozdzial"), KvnFieldType::String, 7);
    Dane->FieldDefs().Add(QStringLiteral("Opis"), KvnFieldType::String, 120);
    Dane->CreateDataSet();
    Dane->OnFilterRecord = [this](KvnDataSet& d, bool& accept) { Filtruj(d, accept); };

    Wykaz->AddColumn(QStringLiteral("Rozdzial"), QStringLiteral("Rozdział"));
    Wykaz->AddColumn(QStringLiteral("Key1"), QStringLiteral("Grupa"));
    Wykaz->AddColumn(QStringLiteral("Result"), QStringLiteral("ICD-10"));
    Wykaz->AddColumn(QStringLiteral("Opis"), QStringLiteral("Nazwa "));

    auto* top = qobject_cast<QBoxLayout*>(btnPobierz->parentWidget()->layout());
    QWidget* panel = btnPobierz->parentWidget();
    cbRozdzialy = new TKvnComboBox(panel);
    cbRozdzialy->setObjectName(QStringLiteral("cbRozdzialy"));
    eKod = new TKvnEdit(panel);
    eKod->setObjectName(QStringLiteral("eKod"));
    eKod->setInputMask(MaskaKodu());
    eNazwa = new TKvnEdit(panel);
    eNazwa->setObjectName(QStringLiteral("eNazwa"));
    int pozycja = 0;
    const auto dodaj = [&](const QString& caption, QWidget* control, int stretch) {
        auto* label = new QLabel(caption, panel);
        label->setBuddy(control);
        top->insertWidget(pozycja++, label);
        top->insertWidget(pozycja++, control, stretch);
    };
    dodaj(QStringLiteral("&Rozdziały"), cbRozdzialy, 0);
    dodaj(QStringLiteral("&Kod ICD-10"), eKod, 0);
    dodaj(QStringLiteral("&Nazwa"), eNazwa, 1);

    LOpisKodu = new QLabel(LOpis->parentWidget());
    LOpisKodu->setObjectName(QStringLiteral("LOpisKodu"));
    static_cast<QBoxLayout*>(LOpis->parentWidget()->layout())->insertWidget(0, LOpisKodu, 1);
    LOpis->hide();
    m_opis = std::make_unique<TKvnRecordLink>();
    m_opis->SetDataSource(DaneSource);
    m_opis->OnRowChange = [this] { PokazOpis(); };

    cbRozdzialy->OnChange = [this](QWidget*) { SetRozdzial(cbRozdzialy->Value()); };
    connect(eNazwa, &QLineEdit::textEdited, this, [this] { RunReported([this] { NazwaZmieniona(); }); });
    connect(eKod, &QLineEdit::textEdited, this, [this] { RunReported([this] { KodZmieniony(); }); });
    eKod->OnExit = [this](QWidget*) { eKod->clear(); };
}

TtrSeekICD10::~TtrSeekICD10() {
    m_opis->SetDataSource(nullptr);
}

QString TtrSeekICD10::Wybierz(QPointer<TtrSeekICD10>& okno) {
    return SeekInTree(okno);
}

QString TtrSeekICD10::Wybierz(QWidget* parent) {
    QPointer<TtrSeekICD10> okno;
    QWidget* wlasciciel = parent ? parent->window() : nullptr;
    const bool ok = OpenForm(
        okno, {.Modal = true, .DeleteAfterClose = true, .MasterForm = qobject_cast<TkvnForm*>(wlasciciel)});
    return ok ? TreeSeekResult : QString();
}

void TtrSeekICD10::PokazOpis() {
    const bool wiersz = MaWiersz(*Dane);
    LOpisKodu->setText(wiersz
                           ? TekstSurowy(*Dane, "Result") + QStringLiteral("   ") + TekstSurowy(*Dane, "Opis")
                           : QString());
}

void TtrSeekICD10::Install() {
    if (!m_wczytane) {
        OrygColorNazwa = eNazwa->palette().color(QPalette::Text);
        OrygColorKod = eKod->palette().color(QPalette::Text);
        KvnWaitCursor klepsydra;
        WczytajDane();
        m_wczytane = true;
        Dane->SetFiltered(true);
        Dane->Refilter();
        UtworzDrzewo(true, true, false);
    }
    TkvnTreeSeekForm::Install();
    PageControl->setCurrentIndex(0);
    eKod->setFocus();
}

void TtrSeekICD10::WczytajDane() {
    PodczasOdczytu = true;
    Dane->DisableControls();
    QStringList rozdzialy;
    try {
        Dane->SetFiltered(false);
        Dane->EmptyDataSet();
        TdmProcedury::ICD10DoDrzewa(*Dane);
        QString ostatni;
        for (Dane->First(); !Dane->Eof(); Dane->Next()) {
            const QString rozdzial = TekstSurowy(*Dane, "Rozdzial").trimmed();
            if (rozdzial.isEmpty() || rozdzial == ostatni)
                continue;
            ostatni = rozdzial;
            rozdzialy << rozdzial + u'=' + rozdzial + QStringLiteral(" ") + TekstSurowy(*Dane, "Opis");
        }
    } catch (...) {
        Dane->EnableControls();
        PodczasOdczytu = false;
        throw;
    }
    Dane->EnableControls();
    PodczasOdczytu = false;
    cbRozdzialy->SetLocalDictionary(rozdzialy);
    cbRozdzialy->SetValue(FRozdzial);
}

void TtrSeekICD10::Filtruj(KvnDataSet& d, bool& accept) const {
    accept = FRozdzial.isEmpty() || TekstSurowy(d, "Rozdzial").trimmed() == FRozdzial;
    if (accept && !m_slowa.isEmpty())
        accept = ContainsAllWords(m_slowa, TekstSurowy(d, "Opis").toUpper());
}

void TtrSeekICD10::Przebuduj() {
    m_slowa = eNazwa->text().trimmed().toUpper();
    Dane->Refilter();
    UtworzDrzewo(true, true, false);
}

void TtrSeekICD10::SetRozdzial(const QString& code) {
    FRozdzial = code.trimmed();
    if (cbRozdzialy->Value() != FRozdzial)
        cbRozdzialy->SetValue(FRozdzial);
    if (m_wczytane)
        Przebuduj();
}

void TtrSeekICD10::Ostrzez(TKvnEdit& edit, const QColor& own, bool warn) {
    QPalette paleta = edit.palette();
    paleta.setColor(QPalette::Text, warn ? KolorOstrzezenia() : own);
    edit.setPalette(paleta);
}

void TtrSeekICD10::NazwaZmieniona() {
    Przebuduj();
    Ostrzez(*eNazwa, OrygColorNazwa, Dane->IsEmpty());
}

void TtrSeekICD10::KodZmieniony() {
    QString kod = eKod->text().trimmed();
    if (kod.endsWith(u'.'))
        kod.chop(1);
    if (kod.isEmpty()) {
        Ostrzez(*eKod, OrygColorKod, false);
        return;
    }
    bool znaleziony = false;
    const int biezacy = Dane->RecNo();
    Dane->DisableControls();
    for (Dane->First(); !Dane->Eof(); Dane->Next())
        if (TekstSurowy(*Dane, "Result").startsWith(kod, Qt::CaseInsensitive)) {
            znaleziony = true;
            break;
        }
    const int znalezionyWiersz = Dane->RecNo();
    if (!znaleziony && biezacy > 0)
        Dane->SetRecNo(biezacy);
    Dane->EnableControls();
    // The row is taken once more with the controls on, so that the tree follows it.
    if (znaleziony)
        Dane->SetRecNo(znalezionyWiersz);
    Ostrzez(*eKod, OrygColorKod, !znaleziony);
}
