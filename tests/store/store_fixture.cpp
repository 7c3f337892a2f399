/*
 * Builds the form definitions, store file images and test doubles that store tests run on, and
 * checks the file images they leave behind. StoreFileBuilder sets up numbered blocks and bytes()
 * turns them into a file; decodeFile goes the other way and feeds the checking functions. Block
 * numbers count from 1, so block n sits at index n - 1: block 1 is the header, blocks 2 to nParts
 * + 1 are the part heads, and posts, continuations and free blocks follow. The checkers return
 * findings as text or as block numbers, and an empty result means nothing was found. StoreTest
 * ties a StoreState to the fakes and installs it for the length of one test.
 */
#include "store/store_fixture.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/installed_state.h"
#include "core/io_status.h"
#include "core/text.h"
#include "store/base_io.h"
#include "store/read_record.h"
#include "store/write_record.h"

namespace vurn::test {

namespace {

// Appends one group after those the form already has. Groups and fields count from 1 while the
// plan's vector counts from 0, hence the f - 1. An empty label becomes "Felt " and the field
// number, such as "Felt 2".
void addGroup(FormDefinition& form, const GroupPlan& plan) {
    const int g = ++form.groupCount;
    GroupDefinition& group = form.group(g);
    group.groupTitle = plan.title;
    group.groupLink = plan.link;
    group.fieldCount = static_cast<std::int32_t>(plan.fields.size());
    for (int f = 1; f <= group.fieldCount; ++f) {
        const FieldPlan& field = plan.fields[static_cast<std::size_t>(f - 1)];
        FieldDefinition& definition = group.fields.at(f);
        definition.columnName = field.columnName;
        definition.keyword = field.keyword;
        definition.label = field.label.empty() ? "Felt " + decimal(f) : field.label;
        definition.controlId = fieldControlId(g, f);
    }
}

}  // namespace

// The data groups must come first, since the counts and group numbers are read off groupCount as
// it grows. Two plans give dataGroupCount 2, docGroup 3 and userGroup 4.
FormDefinition makeForm(const std::vector<GroupPlan>& dataGroups) {
    FormDefinition form;
    for (const GroupPlan& plan : dataGroups) addGroup(form, plan);
    // Taken before the two fixed groups are added, so that it covers the data groups alone.
    form.dataGroupCount = form.groupCount;
    addGroup(form, {"Dokumentation", {{"DocID", "DocID", ""}, {"Kilde", "", ""}}});
    form.docGroup = form.groupCount;
    addGroup(form, {"Brugere", {{"UserID", "UserID", ""}, {"Navn", "", ""}}});
    form.userGroup = form.groupCount;
    form.DefinitionVersion = "3.1-def";
    return form;
}

// The last number of each plan is its group link: Hus carries 2 and Person -1, so each group names
// the other, with the minus sign on the child's side.
std::vector<GroupPlan> householdGroups() {
    return {{"Hus", {{"Nr", "Auto", ""}, {"Boern", "X+nr", ""}, {"Foerste", "X+ref", ""}, {"Adresse", "", ""}}, 2},
            {"Person",
             {{"Nr", "Auto", ""},
              {"Hus", "X-ref", ""},
              {"Plads", "X-nr", ""},
              {"Navn", "", ""},
              {"Adresse", "Kopi:   4X-ref", ""},
              {"Forrige", "Kopi:   4prev", ""},
              {"Ukendt", "Kopi:   4andet", ""},
              {"Stor", "Kopi:  61prev", ""},
              {"Version", "Version_VURN", ""},
              {"Def", "Version_def", ""}},
             -1}};
}

// Makes unlinked groups without keywords. plainForm(1, 2) gives one data group with the columns
// Felt1_1 and Felt1_2, and addGroup supplies the labels.
FormDefinition plainForm(int dataGroups, int fields) {
    std::vector<GroupPlan> groups;
    for (int g = 1; g <= dataGroups; ++g) {
        GroupPlan plan{"Gruppe " + decimal(g), {}, 0};
        for (int f = 1; f <= fields; ++f) plan.fields.push_back({"Felt" + decimal(g) + "_" + decimal(f), "", ""});
        groups.push_back(plan);
    }
    return makeForm(groups);
}

// Gives three characters for groups 1 to 99: 7 becomes "G07" and 12 becomes "G12".
std::string groupIdFor(int group) { return group < 10 ? "G0" + decimal(group) : "G" + decimal(group); }

// g counts from 1. Groups past the data groups, such as documentation and users, get three blanks.
// A data group takes its entry in ids, and one beyond the end of that list falls back to
// groupIdFor.
std::string TestHost::groupId(int g) const {
    if (g > formDefinition.dataGroupCount) return "   ";
    return static_cast<std::size_t>(g) <= ids.size() ? ids[static_cast<std::size_t>(g - 1)] : groupIdFor(g);
}

// Keeps copies of what it was called with for the test to look at, leaves values unchanged, and
// answers with whatever the test put in corrects.
bool ShowerSpy::showRecord(StoreState&, int group, FieldValues& values, const ShownRecordLayout& layout) {
    ++shown;
    lastGroup = group;
    lastValues = values;
    lastLayout = layout;
    return corrects;
}

// Ends each value with a NUL and the whole list with one more. An empty value is stored as one
// blank, because two NULs side by side would look like the end of the list: {"A", ""} becomes A,
// NUL, blank, NUL, NUL.
std::string postText(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) text += (value.empty() ? std::string(" ") : value) + '\0';
    return text + '\0';
}

StoreFileBuilder::StoreFileBuilder(int nParts) {
    header().nParts() = nParts;
    header().setText("12345678");
    // Part 1's head reads "G01 - Kolonne_lang_" followed by a single NUL.
    for (int p = 1; p <= nParts; ++p) head(p).setText(groupIdFor(p) + " - Kolonne_lang_" + std::string(1, '\0'));
}

// Naming a block beyond the end makes the file grow up to it, so tests can fill blocks in any
// order. n must be at least 1.
RecordBlock& StoreFileBuilder::block(std::int32_t n) {
    if (static_cast<std::size_t>(n) > blocks_.size()) {
        blocks_.resize(static_cast<std::size_t>(n));
        // The header's last block number is only raised, so a larger number already set there
        // stays.
        if (blocks_.front().last() < n) blocks_.front().last() = n;
    }
    return blocks_[static_cast<std::size_t>(n - 1)];
}

// Chains the posts in the order given, whatever their block numbers. Both ends of the chain carry
// the marker -(part + 1), the negated number of the part's head block. list(1, {4, 5}, {}) gives
// block 4 prev -2, next 5, seq 1 and block 5 prev 4, next -2, seq 2; the head gets link 4, lkLast
// 5 and nSeq 2.
StoreFileBuilder& StoreFileBuilder::list(int part, const std::vector<std::int32_t>& posts,
                                         const std::vector<std::string>& texts) {
    const std::int32_t marker = -(part + 1);
    for (std::size_t k = 0; k < posts.size(); ++k) {
        RecordBlock& post = block(posts[k]);
        post.next() = k + 1 < posts.size() ? posts[k + 1] : marker;
        post.prev() = k > 0 ? posts[k - 1] : marker;
        post.seq() = static_cast<std::int32_t>(k + 1);
        // Posts beyond the given texts get a single value, "Post " and their place in the list.
        post.setText(k < texts.size() ? texts[k] : postText({"Post " + decimal(static_cast<long long>(k + 1))}));
    }
    // An empty list is written with 0 in both head links, not with the marker; fileProblems
    // accepts either.
    head(part).link() = posts.empty() ? 0 : posts.front();
    head(part).lkLast() = posts.empty() ? 0 : posts.back();
    head(part).nSeq() = static_cast<std::int32_t>(posts.size());
    return *this;
}

// Fills only the continuation block itself: the caller must also point the owner's lkData at the
// first one. A next of 0 ends the chain.
StoreFileBuilder& StoreFileBuilder::continuation(std::int32_t b, std::int32_t owner, std::int32_t next,
                                                 const std::string& text) {
    RecordBlock& c = block(b);
    // Starts from a blank block so that no words stay from an earlier use; crossReferenceProblems
    // expects several of them to be zero.
    c = RecordBlock();
    c.owner() = owner;
    c.nextContinuation() = next;
    c.setText(text);
    return *this;
}

// Links this block to the next free one but leaves the header alone, so the caller has to set the
// header's free link to the first block of the chain.
StoreFileBuilder& StoreFileBuilder::freeBlock(std::int32_t b, std::int32_t nextFree) {
    block(b) = makeFreeBlock(nextFree);
    return *this;
}

std::string StoreFileBuilder::bytes() const {
    std::string out;
    for (const RecordBlock& b : blocks_) {
        const BlockBytes encoded = encodeBlock(b);
        out.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    }
    return out;
}

// Its two data groups match the two parts that housesWithPersons fills, houses as part 1 and
// persons as part 2.
FormDefinition houseAndPersonForm() {
    return makeForm({{"Hus", {{"Adresse", "", ""}}, 2}, {"Personer i huset", {{"Navn", "", ""}}, -1}});
}

// Houses are blocks 4 and 5, persons blocks 6 to 9. In a person lkX names the house and nrX is the
// place among its persons; in a house lkX names the first person and nrX is their number. House 4
// has persons 6, 7 and 8, and house 5 has person 9.
StoreFileBuilder housesWithPersons() {
    StoreFileBuilder file(2);
    file.list(1, {4, 5}, {});
    file.list(2, {6, 7, 8, 9}, {});
    for (std::int32_t child : {6, 7, 8}) {
        file.block(child).lkX() = 4;
        // Blocks 6, 7 and 8 get the places 1, 2 and 3.
        file.block(child).nrX() = child - 5;
    }
    file.block(9).lkX() = 5;
    file.block(9).nrX() = 1;
    file.block(4).lkX() = 6;
    file.block(4).nrX() = 3;
    file.block(5).lkX() = 9;
    file.block(5).nrX() = 1;
    return file;
}

// The texts follow the list order, not the block order: the k-th post of the list reads "P" and k,
// wherever its block lies.
std::vector<std::string> scatteredPostTexts(std::int32_t posts) {
    std::vector<std::string> texts;
    for (std::int32_t k = 1; k <= posts; ++k) texts.push_back(postText({"P" + std::to_string(k)}));
    return texts;
}

// posts must not be a multiple of 37: otherwise the steps of 37 come round early and name the same
// block twice. With 100 posts the list starts at blocks 4, 41, 78 and 15 and uses each of the
// blocks 4 to 103 once. Part 2 takes the three blocks after them.
StoreFileBuilder largeFileOfScatteredPosts(std::int32_t posts) {
    StoreFileBuilder file(2);
    std::vector<std::int32_t> blocks;
    // The long long factor keeps the product from overflowing 32 bits when there are many posts.
    for (std::int32_t k = 0; k < posts; ++k) blocks.push_back(4 + static_cast<std::int32_t>(k * 37LL % posts));
    file.list(1, blocks, scatteredPostTexts(posts));
    file.list(2, {posts + 4, posts + 5, posts + 6}, {postText({"Q1"}), postText({"Q2"}), postText({"Q3"})});
    return file;
}

// A tail shorter than one block is dropped, so a file cut in the middle of a block decodes to its
// full blocks only.
std::vector<RecordBlock> decodeFile(const std::string& bytes) {
    std::vector<RecordBlock> blocks;
    for (std::size_t at = 0; at + kBlockSize <= bytes.size(); at += kBlockSize) {
        BlockBytes raw;
        std::copy_n(reinterpret_cast<const unsigned char*>(bytes.data()) + at, kBlockSize, raw.begin());
        blocks.push_back(decodeBlock(raw));
    }
    return blocks;
}

// Gives each post's text, with its continuations joined on, in list order. It also works on broken
// files: a chain ends quietly at the first block that is out of range or already used, and a part
// without a head in the file gives an empty result.
std::vector<std::string> partTexts(const std::string& bytes, int part) {
    const std::vector<RecordBlock> blocks = decodeFile(bytes);
    std::vector<std::string> texts;
    if (blocks.size() < 2) return texts;
    const auto size = static_cast<std::int32_t>(blocks.size());
    const std::int32_t nParts = blocks[0].nParts();
    if (part < 1 || part > nParts || part + 1 > size) return texts;
    // Shared by the post list and the continuation chains, so the walk ends even where one runs
    // into the other or loops.
    std::set<std::int32_t> seen;
    auto isPost = [&](std::int32_t b) { return b > nParts + 1 && b <= size && seen.insert(b).second; };
    for (std::int32_t b = blocks[static_cast<std::size_t>(part)].link(); isPost(b);
         b = blocks[static_cast<std::size_t>(b - 1)].next()) {
        const RecordBlock& post = blocks[static_cast<std::size_t>(b - 1)];
        std::string text(post.textView());
        for (std::int32_t c = post.lkData(); isPost(c); c = blocks[static_cast<std::size_t>(c - 1)].nextContinuation()) {
            text += blocks[static_cast<std::size_t>(c - 1)].textView();
        }
        // Cuts a joined text that is longer than kPostTextSize.
        text.resize(kPostTextSize, ' ');
        texts.emplace_back(trimRight(text));
    }
    return texts;
}

// Walks the post lists, their continuations and the free list, marking each block on the way.
// Wrong words are collected and the walk goes on; a block out of range or met twice ends the check
// at once, because following it could leave the file or loop.
std::string fileProblems(const std::string& bytes, bool allowUnused) {
    const std::vector<RecordBlock> blocks = decodeFile(bytes);
    if (blocks.empty()) return "no header";
    const RecordBlock& header = blocks[0];
    const std::int32_t nParts = header.nParts();
    const std::int32_t last = header.last();
    // The header's last block must reach at least the last part head, 3 when nParts is 2, and must
    // lie within the decoded blocks. The unchecked lookups below depend on this.
    if (nParts < 1 || nParts > kMaxParts || last <= nParts || last > static_cast<std::int32_t>(blocks.size())) {
        return "header nParts " + decimal(nParts) + " last " + decimal(last) + " blocks " + decimal(blocks.size());
    }
    // One entry more than there are blocks, so that use can be indexed by block number directly.
    std::vector<int> use(static_cast<std::size_t>(last) + 1, 0);
    auto at = [&](std::int32_t b) -> const RecordBlock& { return blocks[static_cast<std::size_t>(b - 1)]; };
    // Has to be called before at() on any block number read from a chain: it does the range check
    // that at() lacks, and it lets a block belong to one chain only. An empty string means the
    // block was free to take.
    auto claim = [&](std::int32_t b, const std::string& what) -> std::string {
        if (b <= nParts + 1 || b > last) return what + " names block " + decimal(b) + "; ";
        if (use[static_cast<std::size_t>(b)] != 0) return what + " reuses block " + decimal(b) + "; ";
        use[static_cast<std::size_t>(b)] = 1;
        return "";
    };
    std::string problems;
    for (int p = 1; p <= nParts; ++p) {
        const RecordBlock& head = at(p + 1);
        const std::int32_t marker = -(p + 1);
        std::int32_t expectedPrev = marker;
        std::int32_t count = 0;
        std::int32_t b = head.link();
        // Here 0 and the part's own marker both stand for an empty list; any other number that is
        // not a post block is reported.
        if (b <= nParts + 1 && b != 0 && b != marker) problems += "part " + decimal(p) + " link " + decimal(b) + "; ";
        while (b > nParts + 1) {
            const std::string claimed = claim(b, "part " + decimal(p));
            if (!claimed.empty()) return problems + claimed;
            const RecordBlock& post = at(b);
            ++count;
            if (post.prev() != expectedPrev) problems += "post " + decimal(b) + " prev " + decimal(post.prev()) + "; ";
            if (post.seq() != count) problems += "post " + decimal(b) + " seq " + decimal(post.seq()) + "; ";
            int k = 0;
            for (std::int32_t c = post.lkData(); c > 0; c = at(c).nextContinuation()) {
                const std::string cc = claim(c, "post " + decimal(b) + " continuation");
                if (!cc.empty()) return problems + cc;
                if (at(c).owner() != b) problems += "continuation " + decimal(c) + " owner; ";
                // Counts the chain of this post alone, as k starts again at 0 for each post.
                if (++k > kMaxContinuationBlocks) return problems + "post " + decimal(b) + " too many continuations; ";
            }
            expectedPrev = b;
            b = post.next();
        }
        // A list that has posts must end with its own part's marker, -3 for part 2, so a chain
        // that strays into another part's list shows up here. An end of 0 passes only when the
        // list is empty.
        if (b != marker && !(count == 0 && b == 0)) problems += "part " + decimal(p) + " ends with " + decimal(b) + "; ";
        const std::int32_t lastPost = count == 0 ? 0 : expectedPrev;
        if (count > 0 && head.lkLast() != lastPost) problems += "part " + decimal(p) + " lk_last; ";
        if (count == 0 && head.lkLast() != 0 && head.lkLast() != marker) problems += "empty part lk_last; ";
        // The head's count may run ahead of the posts found; only a smaller one is reported.
        if (head.nSeq() < count) problems += "part " + decimal(p) + " n_seq " + decimal(head.nSeq()) + "; ";
    }
    // Comes after the post lists, so a block that is both in use and on the free list is reported
    // as reused by the free list.
    for (std::int32_t f = header.free(); f > 0; f = at(f).nextFree()) {
        const std::string claimed = claim(f, "free list");
        if (!claimed.empty()) return problems + claimed;
        if (!hasFreeBlockShape(at(f))) problems += "free block " + decimal(f) + " shape; ";
    }
    // Whatever no chain has claimed by now is unreachable; callers that expect such blocks pass
    // allowUnused.
    if (!allowUnused) {
        for (std::int32_t b = nParts + 2; b <= last; ++b) {
            if (use[static_cast<std::size_t>(b)] == 0) problems += "block " + decimal(b) + " unused; ";
        }
    }
    return problems;
}

namespace {

// The first blocks of part p's posts in list order, as far as the list holds blocks of the file
// that no earlier post of it used.
std::vector<std::int32_t> postsOfPart(const std::vector<RecordBlock>& blocks, int p) {
    std::vector<std::int32_t> posts;
    const std::int32_t nParts = blocks[0].nParts();
    const auto last = static_cast<std::int32_t>(blocks.size());
    std::set<std::int32_t> met;
    // The head of part p is block p + 1, hence index p; at() throws if the file is too short to
    // hold it. Recording each block in met stops a list that loops.
    for (std::int32_t b = blocks.at(static_cast<std::size_t>(p)).link(); b > nParts + 1 && b <= last && met.insert(b).second;
         b = blocks[static_cast<std::size_t>(b - 1)].next()) {
        posts.push_back(b);
    }
    return posts;
}

}  // namespace

// Checks two things: that words 2, 4, 5 and 6 are zero in the continuation blocks of all parts,
// and that each nonzero lkX in the two parts names a post listed in the other. It does not compare
// nrX, nor whether parent and child name each other.
std::string crossReferenceProblems(const std::string& bytes, int parentPart, int childPart) {
    const std::vector<RecordBlock> blocks = decodeFile(bytes);
    const auto at = [&](std::int32_t b) -> const RecordBlock& { return blocks.at(static_cast<std::size_t>(b - 1)); };
    const auto last = static_cast<std::int32_t>(blocks.size());
    std::map<int, std::set<std::int32_t>> posts;
    std::string problems;
    for (int p = 1; p <= blocks[0].nParts(); ++p) {
        for (std::int32_t post : postsOfPart(blocks, p)) {
            posts[p].insert(post);
            std::set<std::int32_t> met;
            for (std::int32_t c = at(post).lkData(); c > 0 && c <= last && met.insert(c).second; c = at(c).nextContinuation()) {
                for (int n : {2, 4, 5, 6}) {
                    if (at(c).word(n) != 0) problems += "continuation " + decimal(c) + " word " + decimal(n) + "; ";
                }
            }
        }
    }
    // Runs only once all lists are collected, since a link may name any post of the other part.
    // The same test serves both directions.
    for (const auto& [part, other] : {std::pair{childPart, parentPart}, std::pair{parentPart, childPart}}) {
        for (std::int32_t post : posts[part]) {
            const std::int32_t link = at(post).lkX();
            if (link != 0 && posts[other].count(link) == 0) {
                problems += "post " + decimal(post) + " of part " + decimal(part) + " names " + decimal(link) + "; ";
            }
        }
    }
    return problems;
}

// Reports parent links that the damage left alone but the repair changed, though child and parent
// are both still listed. If child 7 names 4 in the sound and damaged files and 5 in the repaired
// one, the text is "child 7 named 4, now 5; ".
std::string changedParentLinks(const std::string& sound, const std::string& damaged, const std::string& repaired,
                               int parentPart, int childPart) {
    const std::vector<RecordBlock> before = decodeFile(sound);
    const std::vector<RecordBlock> broken = decodeFile(damaged);
    const std::vector<RecordBlock> after = decodeFile(repaired);
    const std::vector<std::int32_t> children = postsOfPart(after, childPart);
    const std::vector<std::int32_t> parents = postsOfPart(after, parentPart);
    std::string changes;
    for (std::int32_t child : postsOfPart(before, childPart)) {
        const auto at = static_cast<std::size_t>(child - 1);
        const std::int32_t parent = before[at].lkX();
        // The size checks come first because the damaged or repaired file may be shorter than the
        // sound one, and the lookups after them are unchecked.
        if (at >= broken.size() || at >= after.size() || broken[at].lkX() != parent || after[at].lkX() == parent ||
            std::find(children.begin(), children.end(), child) == children.end() ||
            std::find(parents.begin(), parents.end(), parent) == parents.end()) {
            continue;
        }
        changes += "child " + decimal(child) + " named " + decimal(parent) + ", now " + decimal(after[at].lkX()) + "; ";
    }
    return changes;
}

namespace {

// True when every byte of the record that begins in block `post` of the sound file (its first
// block and its continuation blocks) is the same in the damaged file.
bool untouched(const std::vector<RecordBlock>& sound, const std::string& soundBytes, const std::string& damaged,
               std::int32_t post) {
    const auto last = static_cast<std::int32_t>(sound.size());
    std::set<std::int32_t> met;
    // The first step follows the post's lkData and later ones nextContinuation, all read from the
    // sound file, so damaged links cannot lead the comparison astray.
    for (std::int32_t b = post; b > 0 && b <= last && met.insert(b).second;
         b = b == post ? sound[static_cast<std::size_t>(b - 1)].lkData() : sound[static_cast<std::size_t>(b - 1)].nextContinuation()) {
        const std::size_t at = static_cast<std::size_t>(b - 1) * kBlockSize;
        // A block that the damaged file no longer holds in full counts as touched.
        if (at + kBlockSize > damaged.size() || damaged.compare(at, kBlockSize, soundBytes, at, kBlockSize) != 0) return false;
    }
    return true;
}

// [child]: the parent whose run shows it, as the program shows a parent's children: from the
// parent's first-child link along next, the posts of the child part that name the parent, as many
// as the parent's count word says.
std::map<std::int32_t, std::int32_t> shownParents(const std::vector<RecordBlock>& blocks, int parentPart, int childPart) {
    const std::vector<std::int32_t> children = postsOfPart(blocks, childPart);
    const std::set<std::int32_t> isChild(children.begin(), children.end());
    std::map<std::int32_t, std::int32_t> shown;
    for (std::int32_t parent : postsOfPart(blocks, parentPart)) {
        const RecordBlock& block = blocks[static_cast<std::size_t>(parent - 1)];
        std::int32_t child = block.lkX();
        // The run stops at the first child that fails a test, hiding those behind it: if house 4
        // counts persons 6, 7 and 8 but 7 names house 5, only 6 is shown. The isChild test must
        // stand before the lookup, as it proves that the number is a block of the file.
        for (std::int32_t n = 1; n <= block.nrX() && isChild.count(child) != 0 &&
                                 blocks[static_cast<std::size_t>(child - 1)].lkX() == parent && shown.count(child) == 0;
             ++n, child = blocks[static_cast<std::size_t>(child - 1)].next()) {
            shown[child] = parent;
        }
    }
    return shown;
}

}  // namespace

// Lists children whose own bytes were not damaged and whose parent is still listed after the
// repair, yet which that parent no longer shows. A child shown by no parent at all counts too; one
// that the sound file did not show is left out.
std::vector<std::int32_t> untouchedChildrenShownElsewhere(const std::string& sound, const std::string& damaged,
                                                          const std::string& repaired, int parentPart, int childPart) {
    const std::vector<RecordBlock> before = decodeFile(sound);
    const std::vector<RecordBlock> after = decodeFile(repaired);
    const std::vector<std::int32_t> parentsAfter = postsOfPart(after, parentPart);
    const std::map<std::int32_t, std::int32_t> shownAfter = shownParents(after, parentPart, childPart);
    std::vector<std::int32_t> elsewhere;
    for (const auto& [child, parent] : shownParents(before, parentPart, childPart)) {
        if (!untouched(before, sound, damaged, child) ||
            std::find(parentsAfter.begin(), parentsAfter.end(), parent) == parentsAfter.end()) {
            continue;
        }
        const auto now = shownAfter.find(child);
        if (now == shownAfter.end() || now->second != parent) elsewhere.push_back(child);
    }
    return elsewhere;
}

// Reports, part by part, the fewest untouched records that must be taken out for the rest to stand
// in the sound order. Records missing from the repaired list are not reported.
std::vector<std::int32_t> untouchedRecordsOutOfOrder(const std::string& sound, const std::string& damaged,
                                                     const std::string& repaired) {
    const std::vector<RecordBlock> before = decodeFile(sound);
    const std::vector<RecordBlock> after = decodeFile(repaired);
    std::vector<std::int32_t> outOfOrder;
    for (int p = 1; p <= before[0].nParts(); ++p) {
        std::map<std::int32_t, std::size_t> soundPlace;  // untouched record -> its place in the sound list
        for (std::int32_t post : postsOfPart(before, p)) {
            // The map's size before the insertion is the place, so untouched records are numbered
            // 0, 1, 2 without gaps for the touched ones.
            if (untouched(before, sound, damaged, post)) soundPlace.emplace(post, soundPlace.size());
        }
        // The longest run of the repaired list's untouched records that keeps the sound order
        // (patience sorting, with each record's predecessor in its run): the others are out of order.
        std::vector<std::int32_t> kept;  // in the repaired list's order
        for (std::int32_t post : postsOfPart(after, p)) {
            if (soundPlace.count(post) != 0) kept.push_back(post);
        }
        std::vector<std::size_t> ends;  // [k]: the index in kept of the record that ends the best ordered run of k+1
        std::vector<std::ptrdiff_t> runBefore(kept.size(), -1);  // [i]: the record before kept[i] in its run
        const auto place = [&](std::size_t i) { return soundPlace.at(kept[i]); };
        // Sound order 4, 5, 6, 7 repaired to 4, 6, 5, 7 gives the places 0, 2, 1, 3. Record 5
        // replaces 6 as the end of the best run of two, 7 then extends it to three, and the walk
        // back from 7 marks 7, 5 and 4, leaving 6 out of order.
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // The places of the run ends rise along ends, which is what makes this binary search
            // valid.
            const auto at = std::partition_point(ends.begin(), ends.end(), [&](std::size_t e) { return place(e) < place(i); });
            if (at != ends.begin()) runBefore[i] = static_cast<std::ptrdiff_t>(*(at - 1));
            if (at == ends.end()) {
                ends.push_back(i);
            } else {
                *at = i;
            }
        }
        std::vector<bool> inOrder(kept.size(), false);
        // Follows the predecessors back from the end of the longest run; -1 marks its start and
        // also covers a part with no kept records.
        for (std::ptrdiff_t i = ends.empty() ? -1 : static_cast<std::ptrdiff_t>(ends.back()); i >= 0; i = runBefore[static_cast<std::size_t>(i)]) {
            inOrder[static_cast<std::size_t>(i)] = true;
        }
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (!inOrder[i]) outOfOrder.push_back(kept[i]);
        }
    }
    return outOfOrder;
}

// Installs this store as the current StoreState and keeps the one it replaces, which the
// destructor puts back.
StoreTest::StoreTest() {
    store.fileSystem = &files;
    store.fileOps = &files;
    store.host = &host;
    store.shower = &shower;
    previous_ = install<StoreState>(&store);
}

StoreTest::~StoreTest() {
    disconnectDatabase(store.database).ignoreError();  // the end of the test: nothing is checked after it
    store.extract = ExtractDatabase{};
    disconnectUnit(unit::kExtractDatabase);
    // Comes last, so that the disconnects above still run with this test's store installed.
    install<StoreState>(previous_);
}

// A failed ASSERT_TRUE leaves only this helper, not the test that called it. The message shows the
// texts of the boxes raised so far.
void StoreTest::openFile(const std::string& bytes, const std::string& mode) {
    files.putFile(dataPath(), bytes);
    ASSERT_TRUE(openBase(store, 3, host.transcription, false, mode)) << ::testing::PrintToString(boxes.texts());
}

// Puts no file in place beforehand, unlike openFile, and opens with mode "N".
void StoreTest::createFile() { ASSERT_TRUE(openBase(store, 3, host.transcription, false, "N")); }

// Clears all values first so that nothing stays from an earlier record. The count comes from the
// form, not from the list passed in: fields beyond the given values are saved as empty.
void StoreTest::setValues(int group, const std::vector<std::string>& values) {
    store.values.current.fill(std::string());
    for (std::size_t f = 0; f < values.size(); ++f) store.values.current.at(static_cast<long long>(f + 1)) = values[f];
    store.values.currentCount = host.formDefinition.group(group).fieldCount;
}

// Works on the post that the group's cursor stands on and hands back the status that the save
// left, starting from 0.
std::int32_t saveCurrentValues(StoreState& store, int group, SaveKind kind) {
    std::int32_t status = 0;
    const RecordSave save{group, kind, store.cursors.at(group).currentPost};
    saveRecordAndReport(store, status, save, store.values.current, store.values.currentCount, "Write_Data");
    return status;
}

// The cursor is read after the save, so the result is the post it then stands on. A status other
// than 0 is recorded as a test failure, but the function still returns.
std::int32_t StoreTest::append(int group, const std::vector<std::string>& values) {
    host.group = group;
    setValues(group, values);
    EXPECT_EQ(save(SaveKind::append), 0);
    return store.cursors.at(group).currentPost;
}

std::vector<std::string> StoreTest::currentValues(int n) const {
    std::vector<std::string> out;
    for (int f = 1; f <= n; ++f) out.emplace_back(trimRight(store.values.current.at(f)));
    return out;
}

// The status goes to store.ioStatus and is not checked here, so a test that cares about a failed
// read must look there itself.
std::vector<std::string> StoreTest::readValues(int group, std::int32_t s) {
    host.group = group;
    readDataAndReport(store, store.ioStatus, host.group, s);
    return currentValues(host.formDefinition.group(group).fieldCount);
}

}  // namespace vurn::test
