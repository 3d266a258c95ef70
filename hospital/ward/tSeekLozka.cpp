#include "hospital/ward/tSeekLozka.h"

#include "hospital/ward/dLozkaOddzialu.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnTreeView.h"
#include "ui/grid/KvnDBGrid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTreeWidgetItemIterator>
#include <vector>

namespace {

const QString kNaPrzepustce = QStringLiteral(" (na przepustce)");

} // namespace

TtrSeekLozka::TtrSeekLozka(QWidget* parent) : TkvnTreeSeekForm(parent) {
    setWindowTitle(QStringLiteral("Łóżka oddziału"));

    Dane->Close();
    const auto tekst = [this](const char* name, int size) {
        Dane->FieldDefs().Add(QString::fromLatin1(name), KvnFieldType::String, size);
    };
    const auto liczba = [this](const char* name) {
        Dane->FieldDefs().Add(QString::fromLatin1(name), KvnFieldType::Integer, 0);
    };
    // The idents are as wide as the columns of the bed's place.
    tekst("BD_Ident", 40);
    tekst("BD_Nazwa", 40);
    tekst("LK_Ident", 20);
    tekst("LK_Nazwa", 40);
    tekst("LK_Grupa", 1);
    liczba("LK_Zaklad");
    liczba("Klucz");
    tekst("Numer", 20);
    tekst("Rodzaj", 1);
    tekst("Plec", 1);
    tekst("Stan", 1);
    liczba("LZ_Zaklad");
    liczba("Pacjent");
    tekst("OpisPacjenta", 120);
    liczba("PC_Zaklad");
    Dane->CreateDataSet();
    Dane->OnFilterRecord = [this](KvnDataSet& d, bool& accept) { Filtruj(d, accept); };

    Wykaz->AddColumn(QStringLiteral("Name1"), QStringLiteral("Budynek"));
    Wykaz->AddColumn(QStringLiteral("Name2"), QStringLiteral("Sala"));
    Wykaz->AddColumn(QStringLiteral("Name3"), QStringLiteral("Łóżko"));

    // The choices go in front of the buttons of the top strip.
    QWidget* panel = btnPobierz->parentWidget();
    auto* top = qobject_cast<QBoxLayout*>(panel->layout());
    cbTylkoWolne = new QCheckBox(QStringLiteral("Tylko wolne"), panel);
    cbTylkoWolne->setObjectName(QStringLiteral("cbTylkoWolne"));
    lPacjent = new QLabel(QStringLiteral("&Pacjent"), panel);
    ePacjent = new TKvnEdit(panel);
    ePacjent->setObjectName(QStringLiteral("ePacjent"));
    lPacjent->setBuddy(ePacjent);
    btnOdswiez = new TKvnBitBtn(QStringLiteral("Odśwież"), panel);
    btnOdswiez->setObjectName(QStringLiteral("btnOdswiez"));
    int pozycja = 0;
    top->insertWidget(pozycja++, cbTylkoWolne);
    top->insertWidget(pozycja++, lPacjent);
    top->insertWidget(pozycja++, ePacjent, 1);
    top->insertWidget(pozycja++, btnOdswiez);

    connect(cbTylkoWolne, &QCheckBox::clicked, this, [this] { RunReported([this] { FiltrZmieniony(); }); });
    connect(ePacjent, &QLineEdit::textEdited, this, [this] { RunReported([this] { FiltrZmieniony(); }); });
    btnOdswiez->OnClick = [this](QWidget*) { RunReported([this] { WczytajLozka(); }); };
}

int TtrSeekLozka::Wybierz(QPointer<TtrSeekLozka>& AOkno, TobjSzpitala& AObiekt, int ATryb) {
    if (!AOkno) {
        AOkno = new TtrSeekLozka();
        TkvnForm::AdoptByApplication(*AOkno);
    }
    AOkno->objSzpitala = &AObiekt;
    QString wynik;
    if (!SeekInTreeWithArgs(AOkno, {ATryb}, nullptr, false, wynik))
        return 0;
    return wynik.trimmed().toInt();
}

TKontekstLozek TKontekstLozek::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TobjSzpitala*>(AParam), AArgs.ArgsAsInteger(0)};
}

void TtrSeekLozka::Install() {
    const TKontekstLozek& kontekst = Kontekst<TKontekstLozek>();
    if (TobjSzpitala* obiekt = kontekst.Szpital)
        objSzpitala = obiekt;
    if (!objSzpitala)
        throw EKvnError(QStringLiteral("Brak danych oddziału"));
    const TKvnOpenDataField* oddzial = objSzpitala->FindField(QStringLiteral("OddzialSzpitala"));
    const int zaklad = oddzial ? oddzial->AsInteger() : 0;
    const int tryb = kontekst.Tryb;
    if (!m_wczytane || zaklad != FOddzial || tryb != FTryb) {
        FOddzial = zaklad;
        FTryb = tryb;
        cbTylkoWolne->setVisible(FTryb == 1);
        cbTylkoWolne->setChecked(false);
        lPacjent->setVisible(FTryb == 2);
        ePacjent->setVisible(FTryb == 2);
        ePacjent->clear();
        OrygColorPacjent = ePacjent->palette().color(QPalette::Text);
        WczytajLozka();
        m_wczytane = true;
    }
    TkvnTreeSeekForm::Install();
}

void TtrSeekLozka::showEvent(QShowEvent* event) {
    TkvnTreeSeekForm::showEvent(event);
    if (FTryb == 2)
        ePacjent->setFocus();
}

QString TtrSeekLozka::NazwaOddzialu(int AZaklad) {
    auto it = m_oddzialy.find(AZaklad);
    if (it == m_oddzialy.end())
        it = m_oddzialy.insert(AZaklad, OpisObiektu(QStringLiteral("M"), AZaklad));
    return it.value();
}

void TtrSeekLozka::WczytajLozka() {
    KvnWaitCursor klepsydra;
    m_oddzialy.clear();
    const TKvnProgram* program = TKvnProgram::Current();
    TKvnParamList& parametry = PodmiotParams(program ? program->PodmiotFinansowy() : 0);
    const auto slownik = [&parametry](const char* section, const QString& key) {
        return key.isEmpty() ? QString() : parametry.ReadAsString(QString::fromLatin1(section), key);
    };

    PodczasOdczytu = true;
    Dane->SetFiltered(false);
    Dane->DisableControls();
    auto koniec = qScopeGuard([this] {
        Dane->EnableControls();
        PodczasOdczytu = false;
    });
    Dane->EmptyDataSet();
    Dane->SetLogChanges(false);
    auto query = NewQuery();
    TdmLozkaOddzialu::OtworzLozka(*query, FOddzial);

    // The dataset's fields the query fills, by name, found once.
    std::vector<std::pair<KvnField*, int>> kopiowane;
    for (int i = 0; i < Dane->FieldCount(); ++i) {
        KvnField* f = Dane->Field(i);
        if (const int kolumna = query->FieldIndex(f->FieldName()); kolumna >= 0)
            kopiowane.emplace_back(f, kolumna);
    }
    const auto ustaw = [this](const char* name, const QString& value) {
        Dane->FieldByName(QString::fromLatin1(name)).SetAsString(value);
    };
    for (; !query->Eof(); query->Next()) {
        Dane->Append();
        for (const auto& [pole, kolumna] : kopiowane) {
            const QVariant wartosc = query->FieldData(kolumna);
            if (wartosc.isNull())
                continue;
            if (pole->DataType() == KvnFieldType::String)
                pole->SetAsString(TranslatePolish(wartosc.toString().trimmed(), false));
            else
                pole->SetAsVariant(wartosc);
        }
        ustaw("Key1", Tekst(*Dane, "BD_Ident"));
        ustaw("Name1", Tekst(*Dane, "BD_Nazwa"));
        ustaw("Key2", Tekst(*Dane, "LK_Ident"));
        ustaw("Name2", Tekst(*Dane, "LK_Nazwa"));
        const QString numer = Tekst(*Dane, "Numer");
        ustaw("Key3", numer);

        QString linia = QStringLiteral("Lóżko nr ") + numer;
        if (const QString rodzaj = Tekst(*Dane, "Rodzaj"); !rodzaj.isEmpty())
            AddText(linia, QStringLiteral(", "), slownik("RodzajeLozek", rodzaj));
        if (const QString plec = Tekst(*Dane, "Plec"); !plec.isEmpty())
            AddText(linia, QStringLiteral(", "), slownik("PlecLozka", plec));
        const int pacjent = Liczba(*Dane, "Pacjent");
        const bool przepustka = query->FieldByName(QStringLiteral("PRZEPUSTKA")).AsInteger() > 0;
        if (pacjent < 1) {
            AddText(linia, QStringLiteral(", "), slownik("StanyLozek", Tekst(*Dane, "Stan")));
        } else {
            QString opis = NazwiskoImieAdres(*query);
            if (przepustka)
                opis += kNaPrzepustce;
            if (const int gdzie = Liczba(*Dane, "PC_Zaklad"); gdzie > 0 && gdzie != FOddzial)
                opis += QStringLiteral(" - ") + NazwaOddzialu(gdzie);
            AddText(linia, QStringLiteral(", "), opis);
            ustaw("OpisPacjenta",
                  (NazwiskoImie(*query) + (przepustka ? kNaPrzepustce : QString())).left(120));
        }
        ustaw("Name3", linia.left(120));
        if (FTryb == 1)
            ustaw("Result", QString::number(Liczba(*Dane, "Klucz")));
        else if (pacjent > 0)
            ustaw("Result", QString::number(pacjent));
        Dane->Post();
    }
    koniec.dismiss();
    Dane->EnableControls();
    PodczasOdczytu = false;
    Dane->SetFiltered(true);
    Dane->Refilter();
    ZbudujDrzewo();
    if (FTryb != 1)
        return;
    // Mode 1 opens on the first free bed.
    for (Dane->First(); !Dane->Eof(); Dane->Next()) {
        if (Tekst(*Dane, "Stan") != u"W")
            continue;
        const int wiersz = Dane->RecNo();
        for (QTreeWidgetItemIterator it(TreeView); *it; ++it)
            if ((*it)->childCount() == 0 && (*it)->data(0, Qt::UserRole).toInt() == wiersz) {
                TreeView->setCurrentItem(*it);
                return;
            }
        return;
    }
    Dane->First();
}

void TtrSeekLozka::ZbudujDrzewo() {
    UtworzDrzewo(true, true, true);
    TreeView->expandAll();
}

void TtrSeekLozka::Filtruj(KvnDataSet& d, bool& accept) const {
    accept = true;
    if (FTryb == 1 && cbTylkoWolne->isChecked() && Tekst(d, "Stan") != u"W") {
        accept = false;
        return;
    }
    if (const QString tekst = ePacjent->text().trimmed(); !tekst.isEmpty())
        accept = ContainsAllWords(tekst.toUpper(),
                                  d.FieldByName(QStringLiteral("OpisPacjenta")).AsString().toUpper());
}

void TtrSeekLozka::FiltrZmieniony() {
    KvnWaitCursor klepsydra;
    Dane->Refilter();
    ZbudujDrzewo();
    QPalette paleta = ePacjent->palette();
    const TKvnProgram* program = TKvnProgram::Current();
    paleta.setColor(QPalette::Text, !Dane->IsEmpty() ? OrygColorPacjent
                                    : program        ? program->ColorWarning
                                                     : QColor(Qt::red));
    ePacjent->setPalette(paleta);
}

bool TtrSeekLozka::Wybieralny() const {
    if (Result.isEmpty() || !Dane->Active() || Dane->IsEmpty())
        return false;
    if (FTryb == 1)
        return Tekst(*Dane, "Stan") == u"W";
    if (FTryb == 2)
        return Liczba(*Dane, "Pacjent") >= 1 && Liczba(*Dane, "PC_Zaklad") == FOddzial;
    return false;
}

void TtrSeekLozka::KvnTestForm() {
    TkvnTreeSeekForm::KvnTestForm();
    SetFormState(QStringLiteral("ISRESULT"), Wybieralny());
}
