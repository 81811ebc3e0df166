#include "app/core/markdown/MarkdownParser.h"

#include <md4c.h>

#include <QRegularExpression>
#include <QUrl>

#include <vector>

namespace zorvik {
namespace {

using Kind = MarkdownBlock::Kind;

QString fromUtf8(const MD_CHAR* text, MD_SIZE size) {
    return QString::fromUtf8(text, qsizetype(size));
}

QString attribute(const MD_ATTRIBUTE& a) {
    return a.text ? fromUtf8(a.text, a.size) : QString();
}

// Characters that are code, not markup of ours.
QString escapeCode(const QString& text) {
    return text.toHtmlEscaped()
        .replace(u'=', QStringLiteral("&#61;"))
        .replace(u'[', QStringLiteral("&#91;"));
}

bool isLocalImage(const QString& url) {
    const QUrl parsed(url);
    return url.startsWith(u'/') || parsed.scheme() == QStringLiteral("file");
}

// Builds the blocks from md4c's callbacks.
class Builder {
public:
    QList<MarkdownBlock> blocks;

    int enterBlock(MD_BLOCKTYPE type, void* detail) {
        switch (type) {
        case MD_BLOCK_QUOTE:
            ++quoteDepth_;
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL: {
            flushLeaf();
            List list;
            if (type == MD_BLOCK_OL)
                list.next = int(static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start);
            list.ordered = type == MD_BLOCK_OL;
            lists_.push_back(list);
            break;
        }
        case MD_BLOCK_LI: {
            const auto* li = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
            List& list = lists_.back();
            MarkdownBlock item;
            item.level = int(lists_.size()) - 1;
            if (li->is_task) {
                item.kind = Kind::taskItem;
                item.checked = li->task_mark == 'x' || li->task_mark == 'X';
            } else if (list.ordered) {
                item.kind = Kind::numberedItem;
                item.marker = QString::number(list.next++) + u'.';
            } else {
                item.kind = Kind::bulletItem;
            }
            startLeaf(item);
            break;
        }
        case MD_BLOCK_HR:
            flushLeaf();
            blocks.append(MarkdownBlock{Kind::rule, 0, {}, {}, false, {}, {}, "---", {}});
            break;
        case MD_BLOCK_H: {
            MarkdownBlock heading;
            heading.kind = Kind::heading;
            heading.level = int(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
            startLeaf(heading);
            break;
        }
        case MD_BLOCK_CODE: {
            MarkdownBlock code;
            code.kind = Kind::code;
            code.marker = attribute(static_cast<MD_BLOCK_CODE_DETAIL*>(detail)->lang);
            startLeaf(code);
            break;
        }
        case MD_BLOCK_P:
            // A paragraph of a list item continues the item.
            if (!leaf_ || !isItem(leaf_->kind)) {
                MarkdownBlock paragraph;
                paragraph.kind = quoteDepth_ > 0 ? Kind::quote : Kind::paragraph;
                startLeaf(paragraph);
            } else if (!leaf_->text.isEmpty()) {
                append(QStringLiteral("<br>"), QStringLiteral("\n"));
            }
            break;
        case MD_BLOCK_TABLE: {
            MarkdownBlock table;
            table.kind = Kind::table;
            startLeaf(table);
            break;
        }
        case MD_BLOCK_TR:
            leaf_->rows.append(QStringList());
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            cell_ = QString();
            break;
        default:
            break;
        }
        return 0;
    }

    int leaveBlock(MD_BLOCKTYPE type) {
        switch (type) {
        case MD_BLOCK_QUOTE:
            --quoteDepth_;
            break;
        case MD_BLOCK_UL:
        case MD_BLOCK_OL:
            flushLeaf();
            lists_.pop_back();
            break;
        case MD_BLOCK_LI:
        case MD_BLOCK_H:
        case MD_BLOCK_CODE:
        case MD_BLOCK_TABLE:
            flushLeaf();
            break;
        case MD_BLOCK_P:
            if (leaf_ && !isItem(leaf_->kind))
                flushLeaf();
            break;
        case MD_BLOCK_TH:
        case MD_BLOCK_TD:
            if (leaf_ && !leaf_->rows.isEmpty())
                leaf_->rows.last().append(finishInline(*cell_));
            if (leaf_)
                leaf_->source += (leaf_->rows.last().size() == 1 ? "| " : " | ") + cellSource_;
            cell_.reset();
            cellSource_.clear();
            break;
        case MD_BLOCK_TR:
            if (leaf_)
                leaf_->source += QStringLiteral(" |\n");
            break;
        default:
            break;
        }
        return 0;
    }

    int enterSpan(MD_SPANTYPE type, void* detail) {
        switch (type) {
        case MD_SPAN_EM:
            append(QStringLiteral("<i>"), QStringLiteral("*"));
            break;
        case MD_SPAN_STRONG:
            append(QStringLiteral("<b>"), QStringLiteral("**"));
            break;
        case MD_SPAN_DEL:
            append(QStringLiteral("<s>"), QStringLiteral("~~"));
            break;
        case MD_SPAN_CODE:
            append(QStringLiteral("<code style=\"background-color:#33808080\">"),
                   QStringLiteral("`"));
            break;
        case MD_SPAN_A: {
            const QString href = attribute(static_cast<MD_SPAN_A_DETAIL*>(detail)->href);
            links_.push_back(MarkdownParser::isSafeLink(href));
            if (links_.back())
                append(QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">"),
                       {});
            break;
        }
        case MD_SPAN_IMG:
            image_ = Image{attribute(static_cast<MD_SPAN_IMG_DETAIL*>(detail)->src), {}};
            break;
        case MD_SPAN_LATEXMATH:
        case MD_SPAN_LATEXMATH_DISPLAY:
            formula_ = QString();
            break;
        default:
            break;
        }
        return 0;
    }

    int leaveSpan(MD_SPANTYPE type) {
        switch (type) {
        case MD_SPAN_EM:
            append(QStringLiteral("</i>"), QStringLiteral("*"));
            break;
        case MD_SPAN_STRONG:
            append(QStringLiteral("</b>"), QStringLiteral("**"));
            break;
        case MD_SPAN_DEL:
            append(QStringLiteral("</s>"), QStringLiteral("~~"));
            break;
        case MD_SPAN_CODE:
            append(QStringLiteral("</code>"), QStringLiteral("`"));
            break;
        case MD_SPAN_A:
            if (!links_.empty() && links_.back())
                append(QStringLiteral("</a>"), {});
            if (!links_.empty())
                links_.pop_back();
            break;
        case MD_SPAN_IMG:
            leaveImage();
            break;
        case MD_SPAN_LATEXMATH:
            leaveInlineFormula();
            break;
        case MD_SPAN_LATEXMATH_DISPLAY:
            leaveDisplayFormula();
            break;
        default:
            break;
        }
        return 0;
    }

    int text(MD_TEXTTYPE type, const MD_CHAR* chars, MD_SIZE size) {
        const QString text = fromUtf8(chars, size);
        if (formula_) {
            *formula_ += text;
            return 0;
        }
        if (image_) {
            image_->alt += text;
            return 0;
        }
        switch (type) {
        case MD_TEXT_NULLCHAR:
            append(QString(QChar::ReplacementCharacter), QString(QChar::ReplacementCharacter));
            break;
        case MD_TEXT_BR:
            append(QStringLiteral("<br>"), QStringLiteral("\n"));
            break;
        case MD_TEXT_SOFTBR:
            append(QStringLiteral(" "), QStringLiteral("\n"));
            break;
        case MD_TEXT_ENTITY:
            // md4c reports only well-formed entities; Qt shows them decoded, as text.
            append(text, text);
            break;
        case MD_TEXT_CODE:
            if (leaf_ && leaf_->kind == Kind::code)
                leaf_->text += text;
            else
                append(escapeCode(text), text);
            break;
        default:
            appendNormal(text);
            break;
        }
        return 0;
    }

    void finish() { flushLeaf(); }

private:
    struct List {
        bool ordered = false;
        int next = 1;
    };
    struct Image {
        QString src;
        QString alt;
    };

    static bool isItem(Kind kind) {
        return kind == Kind::bulletItem || kind == Kind::numberedItem || kind == Kind::taskItem ||
               kind == Kind::radioItem;
    }

    void startLeaf(MarkdownBlock block) {
        flushLeaf();
        leaf_ = std::move(block);
    }

    void flushLeaf() {
        if (!leaf_)
            return;
        MarkdownBlock block = std::move(*leaf_);
        leaf_.reset();
        if (block.kind == Kind::code) {
            block.source =
                QStringLiteral("```") + block.marker + u'\n' + block.text + QStringLiteral("```");
        } else if (block.kind != Kind::table) {
            if (block.text.isEmpty() && block.formulas.isEmpty() && block.kind == Kind::paragraph)
                return;
            block.source = sourcePrefix(block) + block.source;
            block.text = finishInline(block.text);
        }
        block.source = block.source.trimmed() + u'\n';
        blocks.append(std::move(block));
    }

    static QString sourcePrefix(const MarkdownBlock& block) {
        const QString indent(block.level * 2, u' ');
        switch (block.kind) {
        case Kind::heading:
            return QString(block.level, u'#') + u' ';
        case Kind::quote:
            return QStringLiteral("> ");
        case Kind::bulletItem:
            return indent + QStringLiteral("- ");
        case Kind::numberedItem:
            return indent + block.marker + u' ';
        case Kind::taskItem:
            return indent + (block.checked ? QStringLiteral("- [x] ") : QStringLiteral("- [ ] "));
        case Kind::radioItem:
            return indent + (block.checked ? QStringLiteral("- (x) ") : QStringLiteral("- ( ) "));
        default:
            return {};
        }
    }

    // Our own inline forms, on text that is escaped already.
    static QString finishInline(QString html) {
        static const QRegularExpression highlight(QStringLiteral("==([^=<>]+)=="));
        static const QRegularExpression sourceTag(QStringLiteral("\\[\\[([^\\[\\]<>]+)\\]\\]"));
        html.replace(highlight, QStringLiteral("<span style=\"background-color:#80ffeb3b;"
                                               "color:#000000\">\\1</span>"));
        html.replace(sourceTag, QStringLiteral("<span style=\"background-color:#40607d8b;"
                                               "color:#b0bec5\">&nbsp;\\1&nbsp;</span>"));
        return html;
    }

    void appendNormal(QString text) {
        if (leaf_ && leaf_->kind == Kind::bulletItem && leaf_->text.isEmpty()) {
            // "( ) " and "(x) " at the start of an item make it a radio item.
            static const QRegularExpression radio(QStringLiteral("^\\(([ xX])\\) "));
            const QRegularExpressionMatch match = radio.match(text);
            if (match.hasMatch()) {
                leaf_->kind = Kind::radioItem;
                leaf_->checked = match.captured(1) != QStringLiteral(" ");
                text = text.mid(match.capturedLength());
            }
        }
        append(text.toHtmlEscaped(), text);
    }

    void append(const QString& html, const QString& source) {
        if (cell_) {
            *cell_ += html;
            cellSource_ += source;
            return;
        }
        if (!leaf_) {
            MarkdownBlock paragraph;
            paragraph.kind = quoteDepth_ > 0 ? Kind::quote : Kind::paragraph;
            leaf_ = paragraph;
        }
        leaf_->text += html;
        leaf_->source += source;
    }

    void leaveImage() {
        const Image image = *image_;
        image_.reset();
        const bool alone =
            leaf_ && leaf_->kind == Kind::paragraph && leaf_->text.isEmpty() && !cell_;
        if (alone && isLocalImage(image.src)) {
            leaf_.reset();
            MarkdownBlock block;
            block.kind = Kind::image;
            block.text = image.alt.toHtmlEscaped();
            block.imageUrl = QUrl::fromUserInput(image.src).toString();
            block.source =
                QStringLiteral("![") + image.alt + QStringLiteral("](") + image.src + u')';
            blocks.append(block);
            return;
        }
        // Remote images are never fetched: the note shows what they are instead.
        append(QStringLiteral("<span style=\"color:#9e9e9e\">[image: ") +
                   image.alt.toHtmlEscaped() + QStringLiteral("]</span>"),
               QStringLiteral("![") + image.alt + QStringLiteral("](") + image.src + u')');
    }

    void leaveInlineFormula() {
        const QString tex = *formula_;
        formula_.reset();
        if (!leaf_ && !cell_)
            append({}, {});
        MarkdownBlock& owner = *leaf_;
        owner.formulas.append(tex);
        append(MarkdownBlock::formulaToken(int(owner.formulas.size()) - 1), u'$' + tex + u'$');
    }

    void leaveDisplayFormula() {
        const QString tex = *formula_;
        formula_.reset();
        // The paragraph splits around the formula.
        const Kind kind = leaf_ ? leaf_->kind : Kind::paragraph;
        if (cell_ || (leaf_ && kind != Kind::paragraph && kind != Kind::quote)) {
            MarkdownBlock& owner = *leaf_;
            owner.formulas.append(tex);
            append(MarkdownBlock::formulaToken(int(owner.formulas.size()) - 1),
                   QStringLiteral("$$") + tex + QStringLiteral("$$"));
            return;
        }
        flushLeaf();
        MarkdownBlock math;
        math.kind = Kind::displayMath;
        math.text = tex.trimmed();
        math.source = QStringLiteral("$$") + tex + QStringLiteral("$$\n");
        blocks.append(math);
        MarkdownBlock rest;
        rest.kind = kind;
        leaf_ = rest;
    }

    std::optional<MarkdownBlock> leaf_;
    std::optional<QString> cell_;
    QString cellSource_;
    std::optional<QString> formula_;
    std::optional<Image> image_;
    std::vector<List> lists_;
    std::vector<bool> links_;
    int quoteDepth_ = 0;
};

} // namespace

QList<MarkdownBlock> MarkdownParser::parse(const QString& markdown) {
    QString text = markdown;
    // The formula token's characters never come from a note.
    text.remove(QChar(0xFFF9)).remove(QChar(0xFFFA)).remove(QChar(0xFFFB));
    const QByteArray utf8 = text.toUtf8();

    Builder builder;
    MD_PARSER parser{};
    parser.abi_version = 0;
    parser.flags = MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH | MD_FLAG_TASKLISTS |
                   MD_FLAG_LATEXMATHSPANS | MD_FLAG_NOHTML | MD_FLAG_PERMISSIVEURLAUTOLINKS |
                   MD_FLAG_PERMISSIVEEMAILAUTOLINKS;
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
        return static_cast<Builder*>(self)->enterBlock(type, detail);
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
        return static_cast<Builder*>(self)->leaveBlock(type);
    };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
        return static_cast<Builder*>(self)->enterSpan(type, detail);
    };
    parser.leave_span = [](MD_SPANTYPE type, void*, void* self) {
        return static_cast<Builder*>(self)->leaveSpan(type);
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* chars, MD_SIZE size, void* self) {
        return static_cast<Builder*>(self)->text(type, chars, size);
    };
    md_parse(utf8.constData(), MD_SIZE(utf8.size()), &parser, &builder);
    builder.finish();
    return builder.blocks;
}

bool MarkdownParser::isSafeLink(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() &&
           (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
            scheme == QStringLiteral("mailto"));
}

} // namespace zorvik
