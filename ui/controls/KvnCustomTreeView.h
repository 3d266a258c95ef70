#pragma once

#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnDictionaryClient.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/TreeData.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

// A tree over a hierarchical dictionary from which the person picks one leaf. Each dictionary line
// is "<depth word> IDENT=Name[;data]": the length of the first word is the node's depth. The value
// of a chosen leaf is the path of identifiers from its top-level node down to it, joined by
// ValueStringSeparator. With ActionMode cmStandard it is a plain tree: nothing is loaded and the
// value stays empty.
class TKvnCustomTreeView : public TKvnControlOf<QTreeWidget>, public TKvnDictionaryClient {
    Q_OBJECT

public:
    using TKvnValueChange = std::function<void(QWidget* sender, const QString& newValue, bool& accept)>;
    using TKvnValueConvert = std::function<void(QWidget* sender, QString& value)>;
    using TKvnTreeChanging = std::function<void(QWidget* sender, QTreeWidgetItem* node, bool& allowChange)>;

    // The indexes of StandardImages().
    enum StandardImage { siUnSelected = 0, siSelected, siUnAvailable, siCheckUnAvailable, siParent };

    explicit TKvnCustomTreeView(QWidget* parent = nullptr);
    ~TKvnCustomTreeView() override;
    // The edit slot stays callable beside the guarded overload below.
    using QTreeWidget::edit;

    TKvnControlMode ActionMode() const { return m_actionMode; }
    void SetActionMode(TKvnControlMode mode);
    bool ReadOnly() const override { return m_readOnly; }
    void SetReadOnly(bool value) override;
    bool LockedByContainer() const override { return true; }

    // Assigning copies the text; the tree is rebuilt by LoadTree or when a value is set.
    void SetLocalDictionary(const QStringList& lines);
    // Unlike the other dictionary controls, a group without a dictionary name empties the local
    // dictionary.
    void SetGroup(const QString& group);
    void SetDictionary(const QString& dictionary);

    QChar Separator = u'=';
    QChar ValueStringSeparator() const { return m_valueSeparator; }
    // Changes only while the tree has no nodes; the current value takes the new separator.
    void SetValueStringSeparator(QChar separator);
    TKvnShowType ShowType = stName;
    bool GenerateValue = true;

    // Setting any of the five indexes rebuilds the tree.
    int KvnSelectedImageIndex() const { return m_selectedImage; }
    void SetKvnSelectedImageIndex(int index) { SetImageIndex(m_selectedImage, index); }
    int KvnUnSelectedImageIndex() const { return m_unSelectedImage; }
    void SetKvnUnSelectedImageIndex(int index) { SetImageIndex(m_unSelectedImage, index); }
    int KvnUnAvailableImageIndex() const { return m_unAvailableImage; }
    void SetKvnUnAvailableImageIndex(int index) { SetImageIndex(m_unAvailableImage, index); }
    int KvnCheckUnAvailableImageIndex() const { return m_checkUnAvailableImage; }
    void SetKvnCheckUnAvailableImageIndex(int index) { SetImageIndex(m_checkUnAvailableImage, index); }
    int KvnParentNodeImageIndex() const { return m_parentImage; }
    void SetKvnParentNodeImageIndex(int index) { SetImageIndex(m_parentImage, index); }

    // The image list the indexes point into.
    const QList<QIcon>& Images() const { return m_images; }
    void SetImages(const QList<QIcon>& images);
    // Small drawn images for the five marks, in the order of StandardImage.
    static QList<QIcon> StandardImages();
    // The image index of a node, and the one it shows while selected; -1 for none.
    static int ImageIndex(const QTreeWidgetItem* node);
    static int SelectedImageIndex(const QTreeWidgetItem* node);

    QString Value() const;
    // Selects the leaf the value path names; identifiers are compared with the upper-cased value.
    void SetValue(const QString& value);
    // The node texts along the value path, joined by ", ".
    QString Description() const;
    void LoadTree();
    void ClearTreeView();
    bool GetDisabledItem(const QString& name) const;
    void SetDisabledItem(const QString& name, bool value);

    // The line data of a node loaded from the dictionary; null for any other node.
    TTreeData* NodeData(const QTreeWidgetItem* node) const;
    // The leaf marked as chosen, null when none.
    QTreeWidgetItem* ChosenNode() const;
    // The identifier path of a node, whatever GenerateValue says.
    QString NodePath(const QTreeWidgetItem* node) const;

    // Callback of the dictionary registry: a dictionary of the tree's group and name was loaded.
    virtual void DictionaryLoaded(const QString& group, const QString& text, const QString& name);

    TKvnNotify OnDblClick;
    TKvnTreeChanging OnChanging;
    TKvnKeyEvent OnKeyDown;
    TKvnNotify OnEnter;
    TKvnNotify OnExit;
    TKvnValueChange OnKvnValueChange;
    TKvnValueConvert OnKvnSetValue;
    TKvnValueConvert OnKvnGetValue;

protected:
    // Tells the bound values of the variants; nothing here.
    virtual void ValueChanged() {}
    virtual void DoDblClick();
    virtual void DoKeyDown(int& key, Qt::KeyboardModifiers shift);
    virtual bool CanEdit(const QTreeWidgetItem* node) const;

    // Takes the selected leaf as the chosen value. False when a double click met a disabled leaf
    // and the old value stayed.
    bool ChooseSelected(bool byDoubleClick);
    static bool IsLeaf(const QTreeWidgetItem* node) { return node && node->childCount() == 0; }
    void CallDblClickHandler();
    void CallKeyDownHandler(int& key, Qt::KeyboardModifiers shift);
    // The value as held, without OnKvnGetValue.
    const QString& HeldValue() const { return m_value; }
    void SetOldValue(const QString& value) { m_oldValue = value; }

    QObject* DictionaryOwner() override { return this; }
    void DictionaryChanged(const QString& text) override;
    void LookRefresh() override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Line {
        int depth = 0;
        QString ident;
        QString name;
        QString data;
        bool named = false;
    };

    static Line ParseLine(const QString& line, int number);
    QString NodeText(const Line& line) const;
    void SetImageIndex(int& member, int index);
    void SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage);
    void SetNodeImage(QTreeWidgetItem* node, int image);
    void RefreshIcons();
    QIcon IconOf(int image, int selectedImage) const;
    // Follows the path from the top level; the leaf it ends on, or null. Expands on the way when
    // asked.
    QTreeWidgetItem* FollowPath(const QString& path, bool expand);
    QString ValueOf(const QTreeWidgetItem* node) const;
    void MarkChosen(QTreeWidgetItem* node);
    void UnMarkChosen();
    void Changing(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void ApplyFocusLook(bool active);

    TKvnControlMode m_actionMode = cmVorn;
    bool m_readOnly = false;
    QChar m_valueSeparator = u';';
    int m_selectedImage = -1;
    int m_unSelectedImage = -1;
    int m_unAvailableImage = -1;
    int m_checkUnAvailableImage = -1;
    int m_parentImage = -1;
    QList<QIcon> m_images;
    QString m_value;
    QString m_oldValue;
    QPersistentModelIndex m_chosen;
    // Value path (upper case) -> "1" or "0".
    QHash<QString, QString> m_disabled;
    std::vector<std::unique_ptr<TTreeData>> m_nodeData;
    bool m_inLookRegistry = false;
    bool m_revertingChange = false;
};
