#include "ui/controls/KvnCustomTreeView.h"

#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidgetItemIterator>

namespace {

// Roles of our own, far from the ones a plain tree's owner may use.
constexpr int kNumberRole = Qt::UserRole + 0x4b00;
constexpr int kImageRole = kNumberRole + 1;
constexpr int kSelectedImageRole = kNumberRole + 2;

int RoleIndex(const QTreeWidgetItem* node, int role) {
    const QVariant index = node ? node->data(0, role) : QVariant();
    return index.isValid() ? index.toInt() : -1;
}

QString WithoutLeadingBlanks(const QString& line) {
    qsizetype start = 0;
    while (start < line.size() && line.at(start).isSpace())
        ++start;
    return line.mid(start);
}

QPixmap DrawMark(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return pixmap;
}

} // namespace

TKvnCustomTreeView::TKvnCustomTreeView(QWidget* parent) : TKvnControlOf(parent) {
    InitControl();
    SetShiftedFont();
    setColumnCount(1);
    setHeaderHidden(true);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) { Changing(current, previous); });
}

TKvnCustomTreeView::~TKvnCustomTreeView() {
    const QSignalBlocker blocker(this);
    LeaveDictionary();
    if (m_inLookRegistry)
        UnRegisterLookControl(this);
    DoneControl();
    ClearTreeView();
}

void TKvnCustomTreeView::SetActionMode(TKvnControlMode mode) {
    m_actionMode = mode;
}

void TKvnCustomTreeView::SetReadOnly(bool value) {
    m_readOnly = value;
    LookRefresh();
    viewport()->update();
}

void TKvnCustomTreeView::SetLocalDictionary(const QStringList& lines) {
    m_lines.SetLines(lines);
}

void TKvnCustomTreeView::SetGroup(const QString& group) {
    if (group == Group())
        return;
    TKvnDictionaryClient::SetGroup(group);
    if (Dictionary().isEmpty())
        m_lines.SetLines({});
}

void TKvnCustomTreeView::SetDictionary(const QString& dictionary) {
    if (dictionary == Dictionary())
        return;
    TKvnDictionaryClient::SetDictionary(dictionary);
}

void TKvnCustomTreeView::SetValueStringSeparator(QChar separator) {
    if (separator == m_valueSeparator || topLevelItemCount() > 0)
        return;
    m_value.replace(m_valueSeparator, separator);
    m_valueSeparator = separator;
}

// --- Images --------------------------------------------------------------------------------------

void TKvnCustomTreeView::SetImageIndex(int& member, int index) {
    if (member == index)
        return;
    member = index;
    LoadTree();
}

void TKvnCustomTreeView::SetImages(const QList<QIcon>& images) {
    m_images = images;
    RefreshIcons();
}

QList<QIcon> TKvnCustomTreeView::StandardImages() {
    const QColor frame(70, 70, 70);
    const QColor chosen(30, 120, 200);
    const QColor grey(160, 160, 160);
    const auto circle = [](QPainter& p, const QColor& pen, const QColor& fill) {
        p.setPen(QPen(pen, 1.5));
        p.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
        p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    };
    const auto cross = [](QPainter& p, const QColor& pen) {
        p.setPen(QPen(pen, 1.5));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    };
    QList<QIcon> images;
    images << QIcon(DrawMark([&](QPainter& p) { circle(p, frame, QColor()); }));
    images << QIcon(DrawMark([&](QPainter& p) { circle(p, frame, chosen); }));
    images << QIcon(DrawMark([&](QPainter& p) {
        circle(p, grey, QColor());
        cross(p, grey);
    }));
    images << QIcon(DrawMark([&](QPainter& p) {
        circle(p, grey, chosen);
        cross(p, frame);
    }));
    images << QIcon(DrawMark([&](QPainter& p) {
        p.setPen(QPen(frame, 1));
        p.setBrush(QColor(235, 200, 90));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 6, 2));
    }));
    return images;
}

int TKvnCustomTreeView::ImageIndex(const QTreeWidgetItem* node) {
    return RoleIndex(node, kImageRole);
}

int TKvnCustomTreeView::SelectedImageIndex(const QTreeWidgetItem* node) {
    return RoleIndex(node, kSelectedImageRole);
}

QIcon TKvnCustomTreeView::IconOf(int image, int selectedImage) const {
    const auto valid = [this](int index) { return index >= 0 && index < m_images.size(); };
    if (!valid(image) && !valid(selectedImage))
        return {};
    const QSize size = iconSize().isValid() ? iconSize() : QSize(16, 16);
    QIcon icon;
    if (valid(image)) {
        icon.addPixmap(m_images.at(image).pixmap(size), QIcon::Normal);
    } else {
        // Without it the selected picture would stand in for the missing one.
        QPixmap none(size);
        none.fill(Qt::transparent);
        icon.addPixmap(none, QIcon::Normal);
    }
    if (valid(selectedImage))
        icon.addPixmap(m_images.at(selectedImage).pixmap(size), QIcon::Selected);
    return icon;
}

void TKvnCustomTreeView::SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage) {
    node->setData(0, kImageRole, image);
    node->setData(0, kSelectedImageRole, selectedImage);
    node->setIcon(0, IconOf(image, selectedImage));
}

void TKvnCustomTreeView::SetNodeImage(QTreeWidgetItem* node, int image) {
    SetNodeImages(node, image, SelectedImageIndex(node));
}

void TKvnCustomTreeView::RefreshIcons() {
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->data(0, kImageRole).isValid())
            (*it)->setIcon(0, IconOf(ImageIndex(*it), SelectedImageIndex(*it)));
}

// --- Building ------------------------------------------------------------------------------------

TKvnCustomTreeView::Line TKvnCustomTreeView::ParseLine(const QString& text, int number) {
    const QString line = WithoutLeadingBlanks(text);
    const qsizetype blank = line.indexOf(u' ');
    if (blank <= 0)
        throw EKvnError(QStringLiteral("Wiersz %1 słownika drzewa nie określa poziomu węzła: \"%2\".")
                            .arg(number + 1)
                            .arg(line));
    Line result;
    result.depth = int(blank);
    const QString rest = line.mid(blank + 1);
    const qsizetype equals = rest.indexOf(u'=');
    result.named = equals >= 0;
    QString tail = rest;
    if (result.named) {
        result.ident = rest.left(equals);
        tail = rest.mid(equals + 1);
    }
    const qsizetype semicolon = tail.indexOf(u';');
    const QString head = semicolon < 0 ? tail : tail.left(semicolon);
    if (semicolon >= 0)
        result.data = tail.mid(semicolon + 1);
    if (result.named)
        result.name = head;
    else
        result.ident = head;
    return result;
}

QString TKvnCustomTreeView::NodeText(const Line& line) const {
    // A line without a name shows its identifier whatever ShowType says.
    if (!line.named || ShowType == stValue)
        return line.ident;
    if (ShowType == stBoth)
        return line.ident + Separator + line.name;
    return line.name;
}

void TKvnCustomTreeView::LoadTree() {
    if (m_actionMode != cmVorn)
        return;
    ClearTreeView();
    // Every line is checked before the first node is made, so a bad dictionary leaves no half tree.
    std::vector<Line> lines;
    int previousDepth = 0;
    for (int number = 0; number < m_lines.Count(); ++number) {
        Line line = ParseLine(m_lines.Lines().at(number), number);
        if (line.depth > previousDepth + 1)
            throw EKvnError(QStringLiteral("Wiersz %1 słownika drzewa pomija poziom węzła: \"%2\".")
                                .arg(number + 1)
                                .arg(WithoutLeadingBlanks(m_lines.Lines().at(number))));
        previousDepth = line.depth;
        lines.push_back(std::move(line));
    }
    const QSignalBlocker blocker(this);
    std::vector<QTreeWidgetItem*> lastOfDepth;
    for (int number = 0; number < int(lines.size()); ++number) {
        const Line& line = lines.at(number);
        auto* node =
            line.depth == 1 ? new QTreeWidgetItem(this) : new QTreeWidgetItem(lastOfDepth.at(line.depth - 2));
        node->setText(0, NodeText(line));
        node->setData(0, kNumberRole, number);
        m_nodeData.push_back(std::make_unique<TTreeData>(TTreeData{number, line.ident, line.data}));
        lastOfDepth.resize(line.depth);
        lastOfDepth.back() = node;
    }
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const int image = (*it)->childCount() > 0 ? m_parentImage : m_unSelectedImage;
        SetNodeImages(*it, image, image);
    }
}

void TKvnCustomTreeView::ClearTreeView() {
    const QSignalBlocker blocker(this);
    m_chosen = QPersistentModelIndex();
    clear();
    m_nodeData.clear();
    m_value.clear();
    m_oldValue.clear();
}

TTreeData* TKvnCustomTreeView::NodeData(const QTreeWidgetItem* node) const {
    const int number = RoleIndex(node, kNumberRole);
    if (number < 0 || number >= int(m_nodeData.size()))
        return nullptr;
    return m_nodeData.at(number).get();
}

// --- Value ---------------------------------------------------------------------------------------

QString TKvnCustomTreeView::NodePath(const QTreeWidgetItem* node) const {
    QStringList idents;
    for (; node; node = node->parent()) {
        const TTreeData* data = NodeData(node);
        idents.prepend(data ? data->Ident : QString());
    }
    return idents.join(m_valueSeparator);
}

QString TKvnCustomTreeView::ValueOf(const QTreeWidgetItem* node) const {
    return GenerateValue ? NodePath(node) : QString();
}

QTreeWidgetItem* TKvnCustomTreeView::ChosenNode() const {
    return m_chosen.isValid() ? itemFromIndex(m_chosen) : nullptr;
}

QTreeWidgetItem* TKvnCustomTreeView::FollowPath(const QString& path, bool expand) {
    const QStringList idents = path.split(m_valueSeparator);
    const auto identOf = [this](const QTreeWidgetItem* node) {
        const TTreeData* data = NodeData(node);
        return data ? data->Ident : QString();
    };
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; i < topLevelItemCount() && !node; ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        if (top->childCount() > 0 && identOf(top) == idents.first())
            node = top;
    }
    if (!node)
        return nullptr;
    if (expand)
        node->setExpanded(true);
    for (qsizetype level = 1; level < idents.size(); ++level) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (identOf(node->child(i)) == idents.at(level))
                next = node->child(i);
        if (!next)
            return nullptr;
        if (IsLeaf(next))
            return next;
        if (expand)
            next->setExpanded(true);
        node = next;
    }
    return nullptr;
}

QString TKvnCustomTreeView::Value() const {
    if (m_actionMode != cmVorn)
        return {};
    QString value = m_value;
    if (OnKvnGetValue)
        OnKvnGetValue(const_cast<TKvnCustomTreeView*>(this), value);
    return value;
}

void TKvnCustomTreeView::SetValue(const QString& value) {
    if (m_actionMode != cmVorn)
        return;
    if (!m_lines.IsEmpty() && topLevelItemCount() == 0)
        LoadTree();
    m_value = value.toUpper();
    if (m_value.isEmpty()) {
        UnMarkChosen();
        ValueChanged();
        return;
    }
    if (OnKvnSetValue)
        OnKvnSetValue(this, m_value);
    QTreeWidgetItem* leaf = FollowPath(m_value, true);
    if (!leaf) {
        UnMarkChosen();
        setCurrentItem(nullptr);
    } else {
        setCurrentItem(leaf);
        m_value = ValueOf(leaf);
        if (m_value.isEmpty())
            UnMarkChosen();
        else
            MarkChosen(leaf);
    }
    ValueChanged();
}

QString TKvnCustomTreeView::Description() const {
    QString text;
    const QTreeWidgetItem* parent = nullptr;
    for (const QString& ident : m_value.split(m_valueSeparator)) {
        const int count = parent ? parent->childCount() : topLevelItemCount();
        const QTreeWidgetItem* found = nullptr;
        for (int i = 0; i < count && !found; ++i) {
            const QTreeWidgetItem* node = parent ? parent->child(i) : topLevelItem(i);
            const TTreeData* data = NodeData(node);
            if (data && data->Ident == ident)
                found = node;
        }
        if (!found)
            break;
        AddText(text, QStringLiteral(", "), found->text(0));
        parent = found;
    }
    return text;
}

// --- Choice and marks ----------------------------------------------------------------------------

bool TKvnCustomTreeView::GetDisabledItem(const QString& name) const {
    return m_disabled.value(name.toUpper()).toInt() != 0;
}

void TKvnCustomTreeView::SetDisabledItem(const QString& name, bool value) {
    const QString path = name.toUpper();
    m_disabled.insert(path, value ? QStringLiteral("1") : QStringLiteral("0"));
    QTreeWidgetItem* leaf = FollowPath(path, false);
    if (!leaf)
        return;
    const bool current = path == m_value;
    int image = current ? m_selectedImage : m_unSelectedImage;
    if (value)
        image = current ? m_checkUnAvailableImage : m_unAvailableImage;
    SetNodeImages(leaf, image, image);
}

void TKvnCustomTreeView::UnMarkChosen() {
    QTreeWidgetItem* node = ChosenNode();
    m_chosen = QPersistentModelIndex();
    if (!node)
        return;
    const int image = GetDisabledItem(NodePath(node)) ? m_unAvailableImage : m_unSelectedImage;
    SetNodeImages(node, image, image);
}

void TKvnCustomTreeView::MarkChosen(QTreeWidgetItem* node) {
    UnMarkChosen();
    SetNodeImage(node, GetDisabledItem(NodePath(node)) ? m_checkUnAvailableImage : m_selectedImage);
    m_chosen = QPersistentModelIndex(indexFromItem(node));
    Changing(node, node);
    viewport()->update();
}

void TKvnCustomTreeView::Changing(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (m_revertingChange)
        return;
    // The chosen mark stays visible while the chosen leaf is selected.
    if (current && current == ChosenNode())
        SetNodeImages(current, ImageIndex(current), ImageIndex(current));
    if (!OnChanging)
        return;
    bool allowChange = true;
    RunReported([&] { OnChanging(this, current, allowChange); });
    if (allowChange || current == previous)
        return;
    m_revertingChange = true;
    setCurrentItem(previous);
    m_revertingChange = false;
}

bool TKvnCustomTreeView::ChooseSelected(bool byDoubleClick) {
    QTreeWidgetItem* node = currentItem();
    const bool leaf = IsLeaf(node);
    m_oldValue = m_value;
    if (leaf)
        m_value = ValueOf(node);
    if (byDoubleClick && GetDisabledItem(m_value)) {
        m_value = m_oldValue;
        return false;
    }
    bool accept = true;
    if (OnKvnValueChange)
        OnKvnValueChange(this, m_value, accept);
    if (!accept)
        m_value = m_oldValue;
    else if (leaf && !m_value.isEmpty())
        MarkChosen(node);
    m_oldValue = m_value;
    return true;
}

void TKvnCustomTreeView::CallDblClickHandler() {
    if (OnDblClick)
        OnDblClick(this);
}

void TKvnCustomTreeView::CallKeyDownHandler(int& key, Qt::KeyboardModifiers shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TKvnCustomTreeView::DoDblClick() {
    if (!m_readOnly && m_actionMode == cmVorn)
        ChooseSelected(true);
    CallDblClickHandler();
}

void TKvnCustomTreeView::DoKeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (key == Qt::Key_Space && !m_readOnly && m_actionMode == cmVorn)
        ChooseSelected(false);
    CallKeyDownHandler(key, shift);
}

bool TKvnCustomTreeView::CanEdit(const QTreeWidgetItem*) const {
    return m_actionMode != cmVorn;
}

bool TKvnCustomTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!CanEdit(itemFromIndex(index)))
        return false;
    return QTreeWidget::edit(index, trigger, event);
}

// --- Dictionary ----------------------------------------------------------------------------------

void TKvnCustomTreeView::DictionaryChanged(const QString& text) {
    DictionaryLoaded(Group(), text, Dictionary());
}

void TKvnCustomTreeView::DictionaryLoaded(const QString& group, const QString& text, const QString& name) {
    if (group.compare(Group(), Qt::CaseInsensitive) != 0 ||
        name.compare(Dictionary(), Qt::CaseInsensitive) != 0)
        return;
    m_lines.SetText(text);
    LoadTree();
    ValueChanged();
}

// --- Events and look -----------------------------------------------------------------------------

void TKvnCustomTreeView::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    RunReported([&] { DoKeyDown(key, event->modifiers()); });
    // The choice key must not start the platform's search by typed text.
    if (key == 0 || (key == Qt::Key_Space && m_actionMode == cmVorn))
        return;
    QTreeWidget::keyPressEvent(event);
}

void TKvnCustomTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    RunReported([this] { DoDblClick(); });
}

void TKvnCustomTreeView::ApplyFocusLook(bool active) {
    if (LookMode() != cmVorn || m_readOnly)
        return;
    if (active)
        LookActive();
    else
        LookPassive();
}

void TKvnCustomTreeView::focusInEvent(QFocusEvent* event) {
    QTreeWidget::focusInEvent(event);
    ApplyFocusLook(true);
    if (OnEnter)
        RunReported([this] { OnEnter(this); });
}

void TKvnCustomTreeView::focusOutEvent(QFocusEvent* event) {
    QTreeWidget::focusOutEvent(event);
    ApplyFocusLook(false);
    if (OnExit)
        RunReported([this] { OnExit(this); });
}

void TKvnCustomTreeView::showEvent(QShowEvent* event) {
    QTreeWidget::showEvent(event);
    // The tree follows the font size whatever its LookMode.
    if (m_inLookRegistry)
        return;
    m_inLookRegistry = true;
    RegisterLookControl(this, [this](QObject*) { LookRefresh(); });
}

void TKvnCustomTreeView::LookRefresh() {
    if (TKvnProgram* program = TKvnProgram::Current(); program && program->FontSizeShifted())
        SetShiftedFont();
}
