// The renumbering and the cross references of the whole-file check, once the chains are final:
//   checkSequence   prev links, seq-#s 1, 2, ..., the head's link and lk_last follow the chain;
//   mendChildLinks  a child whose link was damaged among the children of one parent gets that
//                   parent back; any other whose parent is no post of the parent part loses its
//                   link; both are logged;
//   checkParents    a parent's first-child link must name a child that names it back;
//   checkChildren   each run of children naming one parent is numbered 1, 2, ...; the parent's
//                   first-child link and count follow one of its runs.
// Example: part 1 with posts in blocks 9 -> 4 -> 12: block 9 gets prev -2 and seq-# 1, block 4
// prev 9 and seq-# 2, block 12 prev 4, seq-# 3 and next -2; the head's lk_last becomes 12.
// Relies on: the chains as data_check_chains.cpp left them, and the form's group links.
#include "store/data_check_tables.h"

namespace vurn::whole_file_check {

// The posts of part p in chain order.
std::vector<std::int32_t> chainOf(CheckRun& r, int p) {
    std::vector<std::int32_t> posts;
    WalkGuard guard(r.last);
    for (std::int32_t b = r.w(p + 1, 1); r.belongsTo(b, p) && guard.visit(b); b = r.w(b, 1)) posts.push_back(b);
    return posts;
}

// Words 3, 5 and 6 of the header and of every part head are 0.
bool clearUnusedWords(CheckRun& r, std::int32_t b) {
    bool changed = false;
    for (int n : {3, 5, 6}) {
        if (r.w(b, n) != 0) {
            r.w(b, n) = 0;
            changed = true;
        }
    }
    return changed;
}

void checkSequence(CheckRun& r, int p, const std::vector<std::int32_t>& posts) {
    const std::int32_t head = p + 1;
    const std::int32_t endMarker = -(p + 1);
    if (r.w(head, 1) < 0 || (r.w(head, 1) == 0 && r.w(head, 2) != 0)) {
        r.w(head, 1) = 0;
        r.w(head, 2) = 0;
        r.mark(head);
    }
    if (clearUnusedWords(r, head) || r.w(head, 4) < 0) {
        r.w(head, 4) = std::max(r.w(head, 4), 0);
        r.mark(head);
    }
    std::int32_t prev = endMarker;
    std::int32_t n = 0;
    for (std::int32_t post : posts) {
        ++n;
        if (r.w(post, 2) != prev || r.w(post, 4) != n) {
            if (r.w(post, 4) != n) ++r.renumbered;
            r.w(post, 2) = prev;
            r.w(post, 4) = n;
            r.mark(post);
        }
        if (n > r.w(head, 4)) {
            r.w(head, 4) = n;
            r.mark(head);
        }
        prev = post;
    }
    if (posts.empty()) return;
    const std::int32_t lastPost = posts.back();
    if (r.w(lastPost, 1) != endMarker) {
        r.w(lastPost, 1) = endMarker;
        r.mark(lastPost);
    }
    if (r.w(head, 2) != lastPost) {
        r.w(head, 2) = lastPost;
        r.mark(head);
    }
}

// The part of the other group of a parent/child link, when it is a part of this file.
int linkedPart(const CheckRun& r, int p, bool parentOf) {
    const int link = p <= kMaxGroups ? r.form.group(p).groupLink : 0;
    const int other = parentOf ? link : -link;
    return other >= 1 && other <= r.nParts && other != p ? other : 0;
}

// Parents: a first-child link must name a post of the child part that names this parent;
// otherwise the parent has no first child until the children's runs give it one. (The child
// names the parent it was entered under, so the children decide.)
void checkParents(CheckRun& r, int p, const std::vector<std::int32_t>& posts) {
    const int childPart = linkedPart(r, p, true);
    if (childPart == 0) return;
    for (std::int32_t post : posts) {
        const std::int32_t child = r.w(post, 5);
        const bool linked = child > 0 && r.belongsTo(child, childPart) && r.w(child, 5) == post;
        if (!linked && (child != 0 || r.w(post, 6) != 0)) {
            r.w(post, 5) = 0;
            r.w(post, 6) = 0;
            r.mark(post);
        }
    }
}

namespace {

// A line of the log that tells of a wrong reference; the first one of the check comes after the
// heading line that names the file.
void logReferenceError(CheckRun& r, const std::string& text) {
    if (r.errorLinePending) {
        logLine(r, "Fejl fundet ved datakontrol af databasen: " + r.name + ".vdb");
        r.errorLinePending = false;
    }
    logLine(r, text);
}

void detachChild(CheckRun& r, int p, int parentPart, std::int32_t post) {
    logReferenceError(r, r.title(p) + " - L\xF8" "be nr. " + seqText(r.w(post, 4)) +
                             " mister forbindelsen p\xE5 grund af forkert reference til " + r.title(parentPart));
    r.w(post, 5) = 0;
    r.w(post, 6) = 0;
    r.mark(post);
    ++r.detached;
}

void giveParentBack(CheckRun& r, int p, int parentPart, std::int32_t post, std::int32_t parent) {
    logReferenceError(r, r.title(p) + " - L\xF8" "be nr. " + seqText(r.w(post, 4)) + " f\xE5r forbindelsen til " +
                             r.title(parentPart) + " L\xF8" "be nr. " + seqText(r.w(parent, 4)) +
                             " igen ligesom posterne f\xF8r og efter (forkert reference rettet)");
    r.w(post, 5) = parent;
    r.mark(post);
}

// True when `wanted` lies in the run of posts naming `parent` that starts at posts[from].
bool runHolds(CheckRun& r, const std::vector<std::int32_t>& posts, std::size_t from, std::int32_t parent,
              std::int32_t wanted) {
    for (std::size_t k = from; k < posts.size() && r.w(posts[k], 5) == parent; ++k) {
        if (posts[k] == wanted) return true;
    }
    return false;
}

}  // namespace

// A child keeps the parent its own link names when that is a post of the parent part, unless that
// link was damaged among the children of one parent, as the children of one parent lie together.
// A link that names anything but a post of the parent part (a continuation block, a free block, a
// post of another part, a block outside the file) is wrong for that child alone. A stretch of
// children whose links are wrong, 0, or name a parent whose first-child link names none of them,
// that lies between two children of one parent, gets that parent back, and the run of its
// children goes on over them; any other wrong link is removed and the child keeps its values.
// Both are logged.
//   persons 101, 102, 103, 106, 107 of household 99, person 106's link := 0 or := 46 (another
//   household, whose first person is elsewhere): 106 gets household 99 back, and 107 stays its
//   fifth person.
//   persons 31 .. 35 of household 11, person 33's link := -5: 33 gets household 11 back.
void mendChildLinks(CheckRun& r, int p, const std::vector<std::int32_t>& posts) {
    const int parentPart = linkedPart(r, p, false);
    if (parentPart == 0) return;
    const auto wrong = [&](std::int32_t post) { return r.w(post, 5) != 0 && !r.belongsTo(r.w(post, 5), parentPart); };
    // A link that may have been damaged among another parent's children: wrong, 0, or naming a
    // parent that does not name the child as its first.
    const auto unconfirmed = [&](std::int32_t post) {
        const std::int32_t parent = r.w(post, 5);
        return parent == 0 || wrong(post) || r.w(parent, 5) != post;
    };
    for (std::size_t k = 0; k < posts.size(); ++k) {
        const std::int32_t before = k > 0 ? r.w(posts[k - 1], 5) : 0;
        if (r.w(posts[k], 5) == before || !unconfirmed(posts[k])) continue;
        std::size_t end = k;
        while (end < posts.size() && r.w(posts[end], 5) != before && unconfirmed(posts[end])) ++end;
        const std::int32_t after = end < posts.size() ? r.w(posts[end], 5) : 0;
        // Every child of the stretch is unconfirmed: a parent that names one of them as its
        // first would have ended the stretch before it.
        const bool between = before != 0 && before == after;
        for (; k < end; ++k) {
            if (between) {
                giveParentBack(r, p, parentPart, posts[k], before);
            } else if (wrong(posts[k])) {
                detachChild(r, p, parentPart, posts[k]);
            }
        }
        k = end - 1;
    }
}

// Children: each run of posts naming one parent is numbered 1, 2, ... A parent's first-child link
// and count follow one of its runs: the one its first-child link names (its first post), else the
// first in chain order. The children of a second run keep their parent; only the parent's words
// follow one run, as the program follows the run its first-child link names.
// Relies on mendChildLinks: every child's parent is 0 or a post of the parent part.
void checkChildren(CheckRun& r, int p, const std::vector<std::int32_t>& posts) {
    const int parentPart = linkedPart(r, p, false);
    if (parentPart == 0) return;
    std::int32_t runParent = 0;
    std::int32_t n = 0;
    bool parentFollowsRun = false;
    auto closeRun = [&] {
        if (n > 0 && parentFollowsRun && r.w(runParent, 6) != n) {
            r.w(runParent, 6) = n;
            r.mark(runParent);
        }
    };
    for (std::size_t k = 0; k < posts.size(); ++k) {
        const std::int32_t post = posts[k];
        const std::int32_t parent = r.w(post, 5);
        if (parent != runParent) {
            closeRun();
            n = 0;
            parentFollowsRun = false;
        }
        runParent = parent;
        if (parent == 0) {
            if (r.w(post, 6) != 0) {
                r.w(post, 6) = 0;
                r.mark(post);
            }
            continue;
        }
        if (n == 0) {
            const std::int32_t first = r.w(parent, 5);
            const bool namesOtherRun = first != post && !runHolds(r, posts, k, parent, first) &&
                                       r.belongsTo(first, p) && r.w(first, 5) == parent;
            parentFollowsRun = !namesOtherRun;
            if (parentFollowsRun && first != post) {
                r.w(parent, 5) = post;
                r.mark(parent);
            }
        }
        ++n;
        if (r.w(post, 6) != n) {
            r.w(post, 6) = n;
            r.mark(post);
        }
    }
    closeRun();
}

}  // namespace vurn::whole_file_check
