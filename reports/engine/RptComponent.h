#pragma once

#include "reports/engine/RptSchema.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// One element of a report template (page, band, object, variable, dialog control): its kind, the
// attributes the format allows for it (stored as text, at their defaults when not set), its own
// text and the elements inside it, in order. Scripts see the properties below.
class RptComponent : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Text READ Content WRITE SetContent)
    Q_PROPERTY(double Left READ Left WRITE SetLeft)
    Q_PROPERTY(double Top READ Top WRITE SetTop)
    Q_PROPERTY(double Width READ Width WRITE SetWidth)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)

public:
    // element: a name RptSchema knows; raises EKvnError otherwise.
    explicit RptComponent(const QString& element);
    ~RptComponent() override;

    const QString& Element() const { return m_element; }
    // The line of the template text the element began on (0 when made in code).
    int Line() const { return m_line; }
    void SetLine(int line) { m_line = line; }
    const RptSchema::Element& Schema() const { return *m_schema; }
    RptComponent* Parent() const { return m_parent; }

    // Attributes. Set raises EKvnError for an attribute the element does not have or a value not
    // of its type; numbers are kept in their stored form.
    QString Attr(const QString& name) const;
    double AttrNumber(const QString& name) const;
    bool AttrFlag(const QString& name) const;
    void SetAttr(const QString& name, const QString& value);
    void SetAttrNumber(const QString& name, double value);
    void SetAttrFlag(const QString& name, bool value);
    // Only the attributes that differ from their defaults.
    const QHash<QString, QString>& Attributes() const { return m_attributes; }

    QString Name() const { return Attr(QStringLiteral("name")); }
    void SetName(const QString& name) { SetAttr(QStringLiteral("name"), name); }
    bool Visible() const;
    void SetVisible(bool visible);
    double Left() const { return AttrNumber(QStringLiteral("left")); }
    void SetLeft(double value) { SetAttrNumber(QStringLiteral("left"), value); }
    double Top() const { return AttrNumber(QStringLiteral("top")); }
    void SetTop(double value) { SetAttrNumber(QStringLiteral("top"), value); }
    double Width() const { return AttrNumber(QStringLiteral("width")); }
    void SetWidth(double value) { SetAttrNumber(QStringLiteral("width"), value); }
    double Height() const { return AttrNumber(QStringLiteral("height")); }
    void SetHeight(double value) { SetAttrNumber(QStringLiteral("height"), value); }

    // The element's own text: a text object's content, a script, a picture in base64.
    const QString& Content() const { return m_content; }
    void SetContent(const QString& content) { m_content = content; }

    const std::vector<std::unique_ptr<RptComponent>>& Children() const { return m_children; }
    RptComponent* Add(std::unique_ptr<RptComponent> child);
    // At a place among the children (clamped to the ends).
    RptComponent* Insert(int index, std::unique_ptr<RptComponent> child);
    // Takes a child out (nullptr when it is not one of this element's children).
    std::unique_ptr<RptComponent> Take(const RptComponent& child);
    int IndexOf(const RptComponent& child) const;
    // Every element below this one, depth first in template order.
    void Walk(const std::function<void(RptComponent&)>& visit);

    // The state scripts may change during a run, kept and given back around it.
    struct State {
        QHash<QString, QString> attributes;
        QString content;
    };
    State SaveState() const { return {m_attributes, m_content}; }
    void RestoreState(const State& state);

private:
    QString m_element;
    const RptSchema::Element* m_schema = nullptr;
    QHash<QString, QString> m_attributes;
    // The numbers read from the attributes: a run reads an object's place and size at every
    // band it prints, and parsing the stored text each time cost more than the printing.
    mutable QHash<QString, double> m_numbers;
    QString m_content;
    int m_line = 0;
    RptComponent* m_parent = nullptr;
    std::vector<std::unique_ptr<RptComponent>> m_children;
};
