#include "ui/memo/KvnMemoEditObject.h"

#include "framework/dataset/KvnFieldHistory.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/memodata/KvnMemoText.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnFieldDataLink.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnLabel.h"
#include "ui/controls/KvnScrollBox.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBRadioGroup.h"

#include <QFileInfo>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kSekcjaDanych = QStringLiteral("MEMDANE");
const QString kPustePole = QStringLiteral("PustePole;C;1;MEMDANE;PustePole");
// Room left below and to the right of the lowest and rightmost control of a page.
constexpr int kMargines = 8;

Qt::Alignment Wyrownanie(int alignment) {
    switch (alignment) {
    case 1:
        return Qt::AlignRight;
    case 2:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

template <typename Control> void Podlacz(Control* kontrolka, KvnDataSource* zrodlo, const QString& pole) {
    kontrolka->SetDataField(pole);
    kontrolka->SetDataSource(zrodlo);
}

} // namespace

TKvnMemoEditObject::TKvnMemoEditObject(QObject* parent)
    : QObject(parent), m_link(std::make_unique<KvnFieldDataLink>()),
      m_zestawStron(std::make_unique<TZestawStron>()) {
    m_link->OnDataChange = [this] { DataChange(); };
    m_link->OnActiveChange = [this] { ActiveChange(); };
    m_link->OnEditingChange = [] {};
    m_link->OnUpdateData = [] {};
}

TKvnMemoEditObject::~TKvnMemoEditObject() {
    // Leaving the data source must not reach back into an editor being destroyed.
    m_link->OnDataChange = nullptr;
    m_link->OnActiveChange = nullptr;
    m_link.reset();
    m_zestawStron.reset();
}

// --- Properties ----------------------------------------------------------------------------------

void TKvnMemoEditObject::SetDataSource(KvnDataSource* source) {
    m_dataSource = source;
    Relink();
}

void TKvnMemoEditObject::SetDataField(const QString& field) {
    m_dataField = field;
    Relink();
}

void TKvnMemoEditObject::Relink() {
    const bool linked = m_dataSource && !m_dataField.isEmpty();
    m_link->SetFieldName(linked ? m_dataField : QString());
    m_link->SetDataSource(linked ? m_dataSource.data() : nullptr);
}

void TKvnMemoEditObject::SetPopupMenu(QMenu* menu) {
    disconnect(m_menuConnection);
    m_popupMenu = menu;
    if (menu)
        m_menuConnection = connect(menu, &QObject::destroyed, this, [this] { MenuDestroyed(); });
    for (const auto& strona : m_zestawStron->strony)
        if (strona->edycja)
            strona->edycja->SetPopupMenu(menu);
}

void TKvnMemoEditObject::SetReadOnly(bool value) {
    m_readOnly = value;
    for (const auto& strona : m_zestawStron->strony)
        if (strona->edycja)
            strona->edycja->SetReadOnly(value);
}

void TKvnMemoEditObject::SetKvAction(TKvnCustomAction* action) {
    disconnect(m_actionConnection);
    m_action = action;
    if (action)
        m_actionConnection = connect(action, &QObject::destroyed, this, [this] { ActionDestroyed(); });
    for (const auto& strona : m_zestawStron->strony)
        if (strona->edycja)
            strona->edycja->SetKvnAction(action);
}

void TKvnMemoEditObject::ActionDestroyed() {
    m_action = nullptr;
    for (const auto& strona : m_zestawStron->strony)
        if (strona->edycja)
            strona->edycja->SetKvnAction(nullptr);
}

void TKvnMemoEditObject::MenuDestroyed() {
    m_popupMenu = nullptr;
    for (const auto& strona : m_zestawStron->strony)
        if (strona->edycja)
            strona->edycja->SetPopupMenu(nullptr);
}

// --- The set-list field ----------------------------------------------------------------------------

QString TKvnMemoEditObject::FieldText() const {
    const KvnField* field = m_link->Field();
    return field ? field->AsString() : QString();
}

void TKvnMemoEditObject::DataChange() {
    if (FWritingData || FReadingData)
        return;
    SetZestaw(FieldText());
}

void TKvnMemoEditObject::ActiveChange() {
    if (FReadingData || FWritingData)
        return;
    const KvnDataSet* dataSet = m_link->DataSet();
    SetZestaw(dataSet && dataSet->Active() ? FieldText() : QString());
}

// --- Building ------------------------------------------------------------------------------------

void TKvnMemoEditObject::SetZestaw(const QString& value) {
    if (value == m_zestaw && !m_zestaw.isEmpty())
        return;
    {
        const QScopedValueRollback reading(FReadingData, true);
        m_zestawStron->UsunStrony(true);
        m_zestaw = value;
        if (m_memoDataSet)
            Przebuduj();
    }
    if (!m_zestaw.isEmpty() && m_action && m_action->AlterReadOnly)
        SetReadOnly(!m_action->KvnActionActive());
}

void TKvnMemoEditObject::Przebuduj() {
    TKvnMemoRecordDataSet& memo = *m_memoDataSet;
    if (!m_zestaw.isEmpty() && OnOdczytZestawu)
        OnOdczytZestawu(this);

    if (m_memoDataSource)
        m_memoDataSource->SetDataSet(nullptr);
    KvnDataSource* const zrodlo = memo.DataSource();
    memo.SetDataSource(nullptr);
    // The dataset goes back to its memo column even when a form description stops the building.
    const auto przywroc = qScopeGuard([&memo, zrodlo] {
        memo.SetDataSource(zrodlo);
        if (!memo.Active())
            memo.Open();
    });
    if (memo.Active())
        memo.Close();

    memo.SetKvnMemoStructure(Struktura());
    memo.FieldDefs().Clear();
    const QPointer<TKvnMemoEditObject> self(this);
    memo.KvnCreateFieldStructure(
        [self](KvnField& field, QString& text, bool displayText) {
            if (self)
                self->PokazTekst(field, text, displayText);
        },
        [self](KvnField& field) {
            if (self)
                self->ZmianaPola(field);
        });
    if (m_memoDataSource)
        m_memoDataSource->SetDataSet(&memo);

    if (m_zestaw.isEmpty() || !m_pageControl || !m_memoDataSource)
        return;
    m_pageControl->setUpdatesEnabled(false);
    const auto odswiez = qScopeGuard([this] {
        if (m_pageControl)
            m_pageControl->setUpdatesEnabled(true);
    });
    for (const auto& strona : m_zestawStron->strony)
        ZbudujStrone(*strona);
}

QStringList TKvnMemoEditObject::Struktura() const {
    QStringList linie;
    if (m_zestaw.isEmpty() || m_zestawStron->PolaZestawu.empty())
        return {kPustePole};
    // Concepts whose field names come out equal share the first one's field.
    QSet<QString> nazwy;
    for (const auto& pojecie : m_zestawStron->PolaZestawu) {
        pojecie->pole = TOpisPojecia::NazwaPola(pojecie->ident, pojecie->nazwa);
        pojecie->dlugosc = TOpisPojecia::DlugoscPola(pojecie->TypWartosci);
        const QString klucz = pojecie->pole.toUpper();
        if (nazwy.contains(klucz))
            continue;
        nazwy.insert(klucz);
        linie << QStringList{pojecie->pole, pojecie->TypWartosci, QString::number(pojecie->dlugosc),
                             kSekcjaDanych, pojecie->ident,       pojecie->nazwa,
                             pojecie->JM,   pojecie->OpisJM}
                     .join(u';');
    }
    return linie;
}

void TKvnMemoEditObject::ZbudujStrone(TOpisStrony& strona) {
    auto* arkusz = new QWidget(m_pageControl);
    const int indeks = m_pageControl->addTab(arkusz, strona.nazwa);
    strona.strona = arkusz;
    auto* uklad = new QVBoxLayout(arkusz);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* edycja = new TKvnScrollBox(arkusz);
    uklad->addWidget(edycja);
    edycja->SetReadOnly(m_readOnly);
    edycja->SetKvnAction(m_action);
    edycja->SetPopupMenu(m_popupMenu);
    auto* obszar = new QWidget(edycja);
    edycja->setWidget(obszar);
    strona.edycja = edycja;

    const TKvnParamList opis(strona.opis);
    int zrobione = 0;
    for (int i = 0; i < opis.Count(); ++i) {
        const QString sekcja = opis.SectionName(i);
        const QString typ = opis.ReadAsString(sekcja, QStringLiteral("TypPola")).trimmed().toUpper();
        const TOpisPojecia* pojecie =
            strona.Pojecie(opis.ReadAsInteger(sekcja, QStringLiteral("KluczPojecia"), 0));
        if (typ != QStringLiteral("TTEXT") && !pojecie)
            throw EKvnError(QStringLiteral("Brak odwołania do pola danych w kontrolce ") + sekcja +
                            QStringLiteral(" na stronie ") + strona.nazwa);
        if (UtworzKontrolke(typ, sekcja, opis, pojecie, obszar))
            ++zrobione;
    }
    const QRect zajete = obszar->childrenRect();
    obszar->resize(std::max(zajete.right(), 0) + kMargines, std::max(zajete.bottom(), 0) + kMargines);
    m_pageControl->setTabVisible(indeks, zrobione > 0);
}

QWidget* TKvnMemoEditObject::UtworzKontrolke(const QString& typ, const QString& sekcja,
                                             const TKvnParamList& opis, const TOpisPojecia* pojecie,
                                             QWidget* obszar) {
    const auto liczba = [&](const char* klucz) {
        return opis.ReadAsInteger(sekcja, QString::fromLatin1(klucz), 0);
    };
    const QString podpis = opis.ReadAsString(sekcja, QStringLiteral("Caption"));
    const bool autoSize = opis.ReadAsBoolean(sekcja, QStringLiteral("AutoSize"), false);
    const QRect miejsce(liczba("Left"), liczba("Top"), liczba("Width"), liczba("Height"));
    KvnDataSource* const zrodlo = m_memoDataSource;

    QWidget* kontrolka = nullptr;
    bool stalyOdczyt = false;
    if (typ == QStringLiteral("TTEXT")) {
        auto* tekst = new TKvnLabel(podpis, obszar);
        tekst->setAlignment(Wyrownanie(liczba("Alignment")) | Qt::AlignTop);
        tekst->setGeometry(miejsce);
        if (autoSize)
            tekst->adjustSize();
        kontrolka = tekst;
    } else if (typ == QStringLiteral("TDBMPOLE") && pojecie->Typ() == u'D') {
        auto* data = new TKvnDBDate(obszar);
        Podlacz(data, zrodlo, pojecie->pole);
        data->setGeometry(miejsce);
        kontrolka = data;
    } else if (typ == QStringLiteral("TDBMPOLE")) {
        auto* pole = new TKvnDBEdit(obszar);
        Podlacz(pole, zrodlo, pojecie->pole);
        pole->setGeometry(miejsce);
        if (autoSize)
            pole->resize(pole->width(), pole->sizeHint().height());
        if (pojecie->WynikSumowania) {
            // A sum is counted, never typed, whatever the page's lock says.
            pole->SetLockable(false);
            pole->SetReadOnly(true);
            stalyOdczyt = true;
        }
        kontrolka = pole;
    } else if (typ == QStringLiteral("TDBMWYBOR")) {
        auto* wybor = new TKvnDBComboBox(obszar);
        wybor->SetLocalDictionary(pojecie->zakres);
        wybor->LocalRefresh();
        Podlacz(wybor, zrodlo, pojecie->pole);
        wybor->setGeometry(miejsce);
        kontrolka = wybor;
    } else if (typ == QStringLiteral("TDBMPRZELACZNIK")) {
        auto* przelacznik = new TKvnDBRadioGroup(podpis, obszar);
        przelacznik->SetColumns(liczba("Columns"));
        przelacznik->SetLocalDictionary(pojecie->zakres);
        przelacznik->LocalRefresh();
        Podlacz(przelacznik, zrodlo, pojecie->pole);
        przelacznik->setGeometry(miejsce);
        kontrolka = przelacznik;
    } else if (typ == QStringLiteral("TDBMNOTES")) {
        auto* notes = new TKvnDBMemo(obszar);
        notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        Podlacz(notes, zrodlo, pojecie->pole);
        notes->setGeometry(miejsce);
        kontrolka = notes;
    } else if (typ == QStringLiteral("TDBMWSKAZNIK")) {
        auto* wskaznik = new TKvnDBCheckBox(podpis, obszar);
        // Alignment 0 puts the caption to the left of the box.
        if (opis.IsKey(sekcja, QStringLiteral("Alignment")) && liczba("Alignment") == 0)
            wskaznik->setLayoutDirection(Qt::RightToLeft);
        Podlacz(wskaznik, zrodlo, pojecie->pole);
        wskaznik->setGeometry(miejsce);
        kontrolka = wskaznik;
    } else {
        return nullptr;
    }
    kontrolka->setObjectName(sekcja);
    if (!stalyOdczyt)
        SetControlReadOnly(kontrolka, m_readOnly);
    kontrolka->show();
    return kontrolka;
}

// --- Field events --------------------------------------------------------------------------------

void TKvnMemoEditObject::PokazTekst(KvnField& field, QString& text, bool displayText) const {
    if (!displayText)
        return;
    text = field.AsString();
    const KvnDataSet* dataSet = field.DataSet();
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty())
        return;
    const TOpisPojecia* pojecie = m_zestawStron->WyszukajOpisPojecia(field.FieldName(), false);
    if (!pojecie)
        return;
    if ((field.IsNull() || text.isEmpty()) && !pojecie->Domyslne.isEmpty()) {
        text = pojecie->Domyslne;
        return;
    }
    const QChar typ = pojecie->Typ();
    if (typ == u'W') {
        text = pojecie->OpisWartosci(text);
        return;
    }
    if (typ == u'B') {
        if (!field.IsNull())
            text = field.AsBoolean() ? QStringLiteral("Tak") : QStringLiteral("Nie");
        return;
    }
    if (field.IsNull() || pojecie->Format.isEmpty())
        return;
    if (typ == u'N')
        text = KvnFormat::FormatFloat(pojecie->Format, field.AsFloat());
    else if (typ == u'T' || typ == u'D')
        text = KvnFormat::FormatDateTime(KvnDateDisplay::UserPicture(pojecie->Format), field.AsDateTime());
}

void TKvnMemoEditObject::ZmianaPola(KvnField& field) {
    TKvnMemoRecordDataSet* memo = m_memoDataSet;
    if (!memo)
        return;
    const TOpisPojecia* pojecie = m_zestawStron->WyszukajOpisPojecia(field.FieldName(), false);
    if (!pojecie || !pojecie->SumaDoPojecia)
        return;
    KvnField* suma = memo->FindField(pojecie->SumaDoPojecia->pole);
    // Sums that lead back to themselves would never end.
    if (!suma || suma == &field || m_glebokoscSumy > int(m_zestawStron->PolaZestawu.size()))
        return;
    const TKvnMemoRecordField* wiazanie = memo->KvnRecordFields().FindField(field.FieldName());
    const QString nowa = wiazanie && wiazanie->Field == &field
                             ? wiazanie->StoredText(memo->MemoData(), memo->Group())
                             : field.AsString();
    const QString punktyStare = pojecie->PunktyWartosci(memo->KvnOldValue(field)).trimmed();
    const QString punktyNowe = pojecie->PunktyWartosci(nowa).trimmed();
    const QScopedValueRollback glebiej(m_glebokoscSumy, m_glebokoscSumy + 1);
    if (suma->DataType() == KvnFieldType::Integer)
        suma->SetAsInteger(suma->AsInteger() + punktyNowe.toInt() - punktyStare.toInt());
    else
        suma->SetAsFloat(suma->AsFloat() + TextToFloat(punktyNowe, 0) - TextToFloat(punktyStare, 0));
}

// --- Filling empty values ------------------------------------------------------------------------

void TKvnMemoEditObject::DoEdycji() {
    TKvnMemoRecordDataSet& memo = *m_memoDataSet;
    KvnDataSet* kolumna = memo.FieldDataLink().DataSet();
    if (kolumna && kolumna->Active() && !KvnIsEditState(kolumna->State()))
        kolumna->Edit();
    if (!KvnIsEditState(memo.State()))
        memo.Edit();
}

bool TKvnMemoEditObject::TekstDomyslny(const KvnField& field, QString& text) const {
    const TKvnProgram* program = TKvnProgram::Current();
    const QString klucz = FieldHistoryName(&field);
    if (!program || klucz.isEmpty())
        return false;
    const QString plik = program->IniFile.ReadAsString(QStringLiteral("PROGRAM"), klucz).trimmed();
    if (plik.isEmpty() || !QFileInfo::exists(plik))
        return false;
    try {
        const QStringList linie = TextToLines(LoadTextFromFile(plik));
        const int n = TOpisPojecia::WartoscListy(linie, QStringLiteral("Domyslne")).trimmed().toInt();
        if (n <= 0)
            return false;
        TKvnParamList teksty;
        teksty.ReadFromFile(plik, aplmClear);
        if (teksty.Count() < n)
            return false;
        text = teksty.SectionText(teksty.SectionName(n - 1));
        return true;
    } catch (const EKvnError&) {
        // An unreadable file of defaults leaves the value empty, as a missing one does.
        return false;
    }
}

void TKvnMemoEditObject::Inicjowanie(const QString& AParamText) {
    if (!m_pageControl || !m_memoDataSet || m_pageControl->currentIndex() < 0)
        return;
    const QWidget* aktywna = m_pageControl->currentWidget();
    TOpisStrony* strona = nullptr;
    for (const auto& s : m_zestawStron->strony)
        if (s->strona && s->strona == aktywna)
            strona = s.get();
    if (!strona)
        return;
    TKvnMemoRecordDataSet& memo = *m_memoDataSet;
    const QScopedValueRollback writing(FWritingData, true);
    const TKvnParamList dane(AParamText);
    const bool tlumacz = !KvnSourceTranslatesText(memo.FieldDataLink().DataSet());
    for (const TOpisStrony::PolePojecia& pole : strona->polaStrony) {
        const TOpisPojecia& pojecie = *pole.pojecie;
        KvnField* field = memo.FindField(pojecie.pole);
        if (!field || !field->AsString().isEmpty())
            continue;
        if (!AParamText.isEmpty()) {
            const TKvnMemoRecordField* wiazanie = memo.KvnRecordFields().FindField(field->FieldName());
            if (!wiazanie || wiazanie->Field != field)
                continue;
            DoEdycji();
            wiazanie->ReadData(dane, memo.Group(), tlumacz);
            continue;
        }
        if (!pojecie.Domyslne.isEmpty()) {
            DoEdycji();
            field->SetAsString(pojecie.Domyslne);
            continue;
        }
        QString tekst;
        if (field->DataType() == KvnFieldType::Memo && TekstDomyslny(*field, tekst)) {
            DoEdycji();
            field->SetAsString(tekst);
        }
    }
}
