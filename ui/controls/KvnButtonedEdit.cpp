#include "ui/controls/KvnButtonedEdit.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbSqlGuard.h"
#include "platform/os/KvnClock.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

namespace {

// Entries the control makes carry a non-zero tag; the window's own fixed entries carry none.
const char* const kTag = "kvnTag";
const char* const kCondition = "kvnCondition";

qintptr TagOf(const QAction* item) {
    return item->property(kTag).value<qintptr>();
}

QString PersonName(const KvnQuery& query, const QString& imie, const QString& nazwisko) {
    const QString text = query.FieldValue(imie).toString() + u' ' + query.FieldValue(nazwisko).toString();
    return TranslatePolish(text, false);
}

void CheckSqlRight() {
    if (!HasUserRight(QStringLiteral("ADMINISTRACYJNE"), QStringLiteral("SQL"), 0, QStringLiteral("SQL"),
                      false, false))
        throw EKvnError(QStringLiteral("Brak uprawnień do wprowadzania warunków SQL."));
}

} // namespace

TKvnButtonedEdit::TKvnButtonedEdit(QWidget* parent) : TKvnControlOf(parent) {
    InitControl();
    m_leftButton = addAction(QIcon::fromTheme(QStringLiteral("go-down")), QLineEdit::LeadingPosition);
    m_rightButton = addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QLineEdit::TrailingPosition);
    connect(m_leftButton, &QAction::triggered, this, [this] {
        if (m_menu)
            m_menu->popup(mapToGlobal(rect().bottomLeft()));
    });
    connect(this, &QLineEdit::textChanged, this, &TKvnButtonedEdit::TextChanged);
}

TKvnButtonedEdit::~TKvnButtonedEdit() {
    DoneControl();
    m_condition = nullptr;
    for (auto binding = m_bindings.rbegin(); binding != m_bindings.rend(); ++binding) {
        try {
            binding->object->UnRegisterControl(binding->name, this);
            if (!binding->keyName.isEmpty())
                binding->object->UnRegisterControl(binding->keyName, this);
        } catch (const std::exception&) {
            break;
        }
    }
}

void TKvnButtonedEdit::SetReadOnly(bool value) {
    if (value != isReadOnly())
        setReadOnly(value);
    LookRefresh();
}

void TKvnButtonedEdit::LookReadOnly() {
    LookFontOnly();
}

void TKvnButtonedEdit::SetDictMenu(QMenu* menu) {
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
    m_menu = menu;
    if (m_menu)
        connect(m_menu, &QMenu::triggered, this, [this](QAction* item) {
            if (TagOf(item) != 0 || item->property(kTag).isValid())
                DictMenuItemClicked(item);
        });
}

bool TKvnButtonedEdit::LeftButtonVisible() const {
    return m_leftButton->isVisible();
}

bool TKvnButtonedEdit::RightButtonVisible() const {
    return m_rightButton->isVisible();
}

void TKvnButtonedEdit::SetKeyValue(int value) {
    m_keyValue = value;
    if (!m_internalDataChange && !m_workWithDataObjects)
        SendToDataOpenObject();
}

void TKvnButtonedEdit::SetSqlParams(const QString& value) {
    m_sqlParams = value;
    if (!m_internalDataChange && !m_workWithDataObjects)
        SendToDataOpenObject();
}

void TKvnButtonedEdit::SetData(int k, const QString& n) {
    if (k != m_keyValue) {
        m_keyValue = k;
        // No text change will follow to carry the new key.
        if (text() == n)
            SendToDataOpenObject();
    }
    setText(n);
    if (KvnButtonedEditMode == kvnBEdLookup && k == 0)
        CheckUncheck(nullptr);
}

void TKvnButtonedEdit::TextChanged() {
    if (LookMode() == cmVorn)
        LookRefresh();
    if (!m_internalDataChange && !m_workWithDataObjects)
        SendToDataOpenObject();
    if (OnChange)
        OnChange(this);
}

void TKvnButtonedEdit::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers() & ~Qt::KeypadModifier;
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
    if (key == Qt::Key_Backspace && shift == Qt::AltModifier && !m_lastText.isEmpty()) {
        setText(m_lastText);
        key = 0;
    }
    if (key != 0)
        HandleNavigationKey(parentWidget(), this, key, shift);
    m_keyPressedAfterEnter = true;
    if (key != 0)
        QLineEdit::keyPressEvent(event);
}

void TKvnButtonedEdit::focusInEvent(QFocusEvent* event) {
    m_keyPressedAfterEnter = false;
    QLineEdit::focusInEvent(event);
    LookActive();
    if (OnEnter)
        OnEnter(this);
}

void TKvnButtonedEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!isReadOnly())
        m_lastText = text();
    LookPassive();
    if (OnExit)
        OnExit(this);
    SendToDataOpenObject();
}

void TKvnButtonedEdit::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    JoinLookRegistry();
}

// --- Open-data objects ---------------------------------------------------------------------------

void TKvnButtonedEdit::RegisterOpenDataObject(const QString& AName, const QString& AKeyName,
                                              TKvnOpenDataObject* AOpenDataObject, QObject* ALabel) {
    if (!AOpenDataObject)
        return;
    const QScopedValueRollback working(m_workWithDataObjects, true);
    AOpenDataObject->RegisterControl(
        AName, this, ALabel,
        [this](QObject*, TKvnOpenDataField* sender) {
            if (m_workWithDataObjects)
                return;
            const QScopedValueRollback busy(m_workWithDataObjects, true);
            try {
                setText(sender->AsString());
            } catch (const std::exception&) {
                // The edit keeps its text.
            }
        },
        [this, AOpenDataObject, AName](QObject*, TKvnOpenDataField*) {
            std::erase_if(m_bindings, [&](const Binding& binding) {
                return binding.object == AOpenDataObject &&
                       binding.name.compare(AName, Qt::CaseInsensitive) == 0;
            });
        });
    if (!AKeyName.isEmpty())
        AOpenDataObject->RegisterControl(
            AKeyName, this, ALabel,
            [this](QObject*, TKvnOpenDataField* sender) {
                if (m_workWithDataObjects)
                    return;
                const QScopedValueRollback busy(m_workWithDataObjects, true);
                m_keyValue = sender->AsInteger();
            },
            nullptr);
    m_bindings.push_back({AName, AKeyName, AOpenDataObject});
    AOpenDataObject->FieldByName(AName)->SetAsString(text());
    if (!AKeyName.isEmpty())
        AOpenDataObject->FieldByName(AKeyName)->SetAsInteger(m_keyValue);
}

void TKvnButtonedEdit::UnRegisterOpenDataObject(const QString& AName, TKvnOpenDataObject* AOpenDataObject) {
    for (auto index = static_cast<int>(m_bindings.size()) - 1; index >= 0; --index) {
        const Binding binding = m_bindings[size_t(index)];
        if (binding.object != AOpenDataObject || binding.name.compare(AName, Qt::CaseInsensitive) != 0)
            continue;
        {
            const QScopedValueRollback working(m_workWithDataObjects, true);
            AOpenDataObject->UnRegisterControl(binding.name, this);
            if (!binding.keyName.isEmpty())
                AOpenDataObject->UnRegisterControl(binding.keyName, this);
        }
        if (KvnButtonedEditMode == kvnBEdSqlCond) {
            SetData(0, QString());
            const QScopedValueRollback working(m_workWithDataObjects, true);
            AOpenDataObject->FieldByName(binding.name)->SetAsString(QString());
            if (!binding.keyName.isEmpty())
                AOpenDataObject->FieldByName(binding.keyName)->SetAsInteger(0);
            AOpenDataObject->FieldByName(QStringLiteral("Sql"))->SetAsString(QString());
            AOpenDataObject->FieldByName(QStringLiteral("SqlParams"))->SetAsString(QString());
        }
        if (size_t(index) < m_bindings.size())
            m_bindings.erase(m_bindings.begin() + index);
    }
}

QString TKvnButtonedEdit::ConditionSql(const QString& warunek) {
    QStringList lines;
    for (const QString& line : warunek.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines.join(u' ');
}

void TKvnButtonedEdit::SendTo(const Binding& binding) {
    binding.object->FieldByName(binding.name)->SetAsString(text());
    if (!binding.keyName.isEmpty())
        binding.object->FieldByName(binding.keyName)->SetAsInteger(m_keyValue);
    if (KvnButtonedEditMode != kvnBEdSqlCond)
        return;
    const QString sql = m_condition ? ConditionSql(m_condition->warunek) : QString();
    // The choice and the edit of a condition refuse one that draws from a sequence; whatever
    // reaches here otherwise leaves no condition behind rather than run.
    const bool refused = FbSqlGuard::DrawsFromSequence(sql);
    binding.object->FieldByName(QStringLiteral("Sql"))->SetAsString(refused ? QString() : sql);
    binding.object->FieldByName(QStringLiteral("SqlParams"))
        ->SetAsString(m_condition && !refused ? m_sqlParams : QString());
}

void TKvnButtonedEdit::SendToDataOpenObject() {
    const QScopedValueRollback working(m_workWithDataObjects, true);
    const std::vector<Binding> bindings = m_bindings;
    for (const Binding& binding : bindings)
        SendTo(binding);
}

// --- Dictionary menu -----------------------------------------------------------------------------

QAction* TKvnButtonedEdit::NewDictMenuItem(int AKey, const QString& AName) {
    if (!m_menu)
        return nullptr;
    QAction* item = m_menu->addAction(AName);
    item->setObjectName(QStringLiteral("menu%1").arg(m_menu->actions().size() - 1));
    item->setCheckable(AKey != 0);
    item->setProperty(kTag, QVariant::fromValue<qintptr>(AKey));
    return item;
}

void TKvnButtonedEdit::ClearDictMenu() {
    if (!m_menu)
        return;
    const QList<QAction*> items = m_menu->actions();
    for (auto item = items.crbegin(); item != items.crend(); ++item) {
        if (TagOf(*item) == 0)
            continue;
        m_menu->removeAction(*item);
        delete *item;
    }
}

void TKvnButtonedEdit::CheckUncheck(QAction* checked) {
    if (!m_menu)
        return;
    for (QAction* item : m_menu->actions())
        if (TagOf(item) != 0)
            item->setChecked(item == checked);
}

void TKvnButtonedEdit::ClearDictData() {
    SetData(0, QString());
    CheckUncheck(nullptr);
}

TBEConditionDesc* TKvnButtonedEdit::ConditionOf(const QAction* item) const {
    const auto address = item->property(kCondition).value<qintptr>();
    for (const auto& condition : m_condList)
        if (reinterpret_cast<qintptr>(condition.get()) == address)
            return condition.get();
    return nullptr;
}

void TKvnButtonedEdit::DictMenuItemClicked(QAction* item) {
    if (TBEConditionDesc* condition = ConditionOf(item)) {
        // A saved condition runs as SQL of the user's own.
        CheckSqlRight();
        FbSqlGuard::RefuseSequenceUse(ConditionSql(condition->warunek));
        m_condition = condition;
        SetData(condition->klucz, condition->nazwa);
        CheckUncheck(item);
        return;
    }
    if (OnDictMenuItemClick) {
        OnDictMenuItemClick(item);
        return;
    }
    SetData(int(TagOf(item)), StripAccelerator(item->text()));
    if (CheckDictMenuItem)
        CheckUncheck(TagOf(item) != 0 ? item : nullptr);
}

// --- Saved conditions ----------------------------------------------------------------------------

void TKvnButtonedEdit::AddCondMenuItem(TBEConditionDesc* condition) {
    if (!m_menu)
        return;
    QAction* item = m_menu->addAction(condition->nazwa);
    item->setObjectName(QStringLiteral("menu%1").arg(m_menu->actions().size() - 1));
    item->setCheckable(true);
    const auto address = reinterpret_cast<qintptr>(condition);
    item->setProperty(kTag, QVariant::fromValue<qintptr>(address));
    item->setProperty(kCondition, QVariant::fromValue<qintptr>(address));
}

void TKvnButtonedEdit::LoadCondData() {
    m_condition = nullptr;
    ClearDictMenu();
    m_condList.clear();
    TKvnProgram* program = TKvnProgram::Current();
    if (!program || CondType.isEmpty() || CondSubType.isEmpty() || !program->HasDatabaseEvents())
        return;
    const std::unique_ptr<KvnQuery> query = program->OnNewQuery();
    program->OnExecSql(*query,
                       {QStringLiteral("SELECT W.*, OU.Nazwisko, OU.Imie, OZ.Nazwisko, OZ.Imie"),
                        QStringLiteral("FROM WARUNKI_FR W"),
                        QStringLiteral("  LEFT JOIN Osoby OU ON OU.Klucz = W.Utworzyl"),
                        QStringLiteral("  LEFT JOIN Osoby OZ ON OZ.Klucz = W.Zmienial"),
                        QStringLiteral("WHERE W.typ = :typ AND W.podtyp = :podtyp"),
                        QStringLiteral("ORDER BY W.nazwa_PL, W.nazwa")},
                       {CondType, CondSubType});
    for (; !query->Eof(); query->Next()) {
        auto condition = std::make_unique<TBEConditionDesc>();
        condition->klucz = query->FieldValue(QStringLiteral("KLUCZ")).toInt();
        condition->typ = query->FieldValue(QStringLiteral("TYP")).toString();
        condition->podTyp = query->FieldValue(QStringLiteral("PODTYP")).toString();
        condition->nazwa = TranslatePolish(query->FieldValue(QStringLiteral("NAZWA")).toString(), false);
        condition->warunek = TranslatePolish(query->FieldValue(QStringLiteral("WARUNEK")).toString(), false);
        condition->opis = TranslatePolish(query->FieldValue(QStringLiteral("OPIS")).toString(), false);
        condition->utworzyl = PersonName(*query, QStringLiteral("IMIE"), QStringLiteral("NAZWISKO"));
        condition->zmienial = PersonName(*query, QStringLiteral("IMIE_1"), QStringLiteral("NAZWISKO_1"));
        condition->utworzono = query->FieldValue(QStringLiteral("UTWORZONO")).toDateTime();
        condition->zmieniano = query->FieldValue(QStringLiteral("ZMIENIANO")).toDateTime();
        m_condList.push_back(std::move(condition));
        AddCondMenuItem(m_condList.back().get());
    }
}

void TKvnButtonedEdit::NewCondData(const QString& ANazwa, const QString& AWarunek, const QString& AOpis) {
    CheckSqlRight();
    FbSqlGuard::RefuseSequenceUse(ConditionSql(AWarunek));
    auto condition = std::make_unique<TBEConditionDesc>();
    condition->nazwa = ANazwa;
    condition->warunek = AWarunek;
    condition->opis = AOpis;
    condition->zmiany = true;
    m_condList.push_back(std::move(condition));
    m_condition = m_condList.back().get();
    AddCondMenuItem(m_condition);
    if (m_menu)
        CheckUncheck(m_menu->actions().constLast());
    SetData(0, ANazwa);
}

void TKvnButtonedEdit::UpdateCondData(const QString& ANazwa, const QString& AWarunek, const QString& AOpis) {
    if (!m_condition)
        return;
    const bool changed =
        m_condition->nazwa != ANazwa || m_condition->warunek != AWarunek || m_condition->opis != AOpis;
    if (changed && m_condition->warunek != AWarunek) {
        CheckSqlRight();
        FbSqlGuard::RefuseSequenceUse(ConditionSql(AWarunek));
    }
    if (changed)
        m_condition->zmiany = true;
    m_condition->nazwa = ANazwa;
    m_condition->warunek = AWarunek;
    m_condition->opis = AOpis;
    SetData(m_condition->klucz, m_condition->nazwa);
    if (!m_menu)
        return;
    for (QAction* item : m_menu->actions())
        if (ConditionOf(item) == m_condition)
            item->setText(m_condition->nazwa);
}

void TKvnButtonedEdit::OpenCondRow(int key) {
    Warunki_FR->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Warunki_fr"), QStringLiteral("WHERE klucz = :kl")}, {key});
}

void TKvnButtonedEdit::SaveCondData() {
    TKvnProgram* program = TKvnProgram::Current();
    if (!m_condition || !Warunki_FR || !program || CondType.isEmpty() || CondSubType.isEmpty() ||
        !program->OnFetchKey)
        return;
    TBEConditionDesc& condition = *m_condition;
    const bool stored = condition.klucz != 0;
    const QDateTime now = KvnClock::Instance().Now();
    const int key = stored ? condition.klucz : program->OnFetchKey(QStringLiteral("DAJ_WYDRUK"));
    OpenCondRow(key);
    if (stored) {
        Warunki_FR->Edit();
    } else {
        Warunki_FR->Append();
        Warunki_FR->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(key);
        Warunki_FR->FieldByName(QStringLiteral("TYP")).SetAsString(CondType);
        Warunki_FR->FieldByName(QStringLiteral("PODTYP")).SetAsString(CondSubType);
    }
    Warunki_FR->FieldByName(QStringLiteral("NAZWA")).SetAsString(condition.nazwa);
    Warunki_FR->FieldByName(QStringLiteral("WARUNEK")).SetAsString(condition.warunek);
    Warunki_FR->FieldByName(QStringLiteral("OPIS")).SetAsString(condition.opis);
    Warunki_FR->Post();
    if (Warunki_FR->ApplyUpdates(0) > 0)
        throw EKvnError(QStringLiteral("Nie udało się zapisać warunku."));
    // Only a stored row gives the record its key: a failed save leaves it new and changed.
    if (stored) {
        condition.zmienial = program->UserName;
        condition.zmieniano = now;
    } else {
        condition.klucz = key;
        condition.typ = CondType;
        condition.podTyp = CondSubType;
        condition.utworzyl = program->UserName;
        condition.utworzono = now;
    }
    condition.zmiany = false;
}

void TKvnButtonedEdit::ClearCondData() {
    m_condition = nullptr;
    SetData(0, QString());
    CheckUncheck(nullptr);
}

void TKvnButtonedEdit::DeleteCondData() {
    if (m_condition && Warunki_FR && !CondType.isEmpty() && !CondSubType.isEmpty() &&
        m_condition->klucz > 0) {
        OpenCondRow(m_condition->klucz);
        if (!Warunki_FR->IsEmpty()) {
            Warunki_FR->Delete();
            Warunki_FR->ApplyUpdates(0);
        }
        TBEConditionDesc* const gone = m_condition;
        if (m_menu) {
            const QList<QAction*> items = m_menu->actions();
            for (QAction* item : items)
                if (ConditionOf(item) == gone) {
                    m_menu->removeAction(item);
                    delete item;
                }
        }
        m_condition = nullptr;
        std::erase_if(m_condList, [gone](const auto& condition) { return condition.get() == gone; });
    }
    ClearCondData();
}
