// The inbox family: each player's messages with their read marks, and the announcements
// sent to everybody.
#include "devserver/handlers/Handlers.h"
#include "devserver/handlers/Progression.h"

namespace devserver {

using nlohmann::json;

namespace {

// The strings point at literals, so both tables below can be constexpr. Read marks are kept apart,
// per player, and refer to a letter by its id.
struct Letter {
    int id;
    const char* title;
    const char* content;
    const char* createdAt;
};

constexpr Letter Letters[] {
    { 1, "Welcome to Quillbrook", "Pull up a chair: your first games are on the house. Good luck at the tables!", "2026-12-20 09:00:00" },
    { 2, "Your weekly league", "Finish a game this week to enter the league and climb towards the promotion zone.", "2026-12-22 18:30:00" },
};

constexpr Letter Announcements[] {
    { 101, "Holiday tables", "The saloons are decorated for the holidays. Bigger chip rewards all week!", "2026-12-24 10:00:00" },
    { 102, "New challenges", "Daily and weekly challenges now pay keys as well as chips.", "2026-12-26 08:00:00" },
};

json LetterJson(const Letter& letter)
{
    return { { "id", letter.id }, { "title", letter.title }, { "content", letter.content }, { "created_at", letter.createdAt } };
}

// Makes the shared progression on first use, so callers get a reference and never test for null.
// Anything already stored in the state is reused.
Progression& ProgressionOf(ServerState& state)
{
    if (!state.progression)
        state.progression = std::make_shared<Progression>();
    return *state.progression;
}

json InboxOf(ServerState& state, int profileId)
{
    json inbox = json::array();
    // Maps a letter's id to the time it was read. An unread letter gets no "read_at" key at all
    // rather than a null one.
    const auto& read = ProgressionOf(state).Of(profileId).readLetters;
    for (const auto& letter : Letters) {
        json entry = LetterJson(letter);
        if (const auto found = read.find(letter.id); found != read.end())
            entry["read_at"] = found->second;
        inbox.push_back(std::move(entry));
    }
    return inbox;
}

// "in_1": the inbox.
void GetInbox(HandlerContext& context, const json&)
{
    context.Reply({ { "_c", "in_1" }, { "result", 0 }, { "inbox", InboxOf(context.state, context.session.profileId) } });
}

// "in_2": marks one of the player's messages read.
void MarkAsRead(HandlerContext& context, const json& request)
{
    // A missing id becomes 0, which no letter has, so it is answered with result 1.
    const int id = request.value("id", 0);
    bool known = false;
    for (const auto& letter : Letters)
        known |= letter.id == id;
    // try_emplace leaves an existing mark alone: reading letter 1 twice keeps the first mark and
    // still answers result 0. Only Letters was searched, so an announcement's id such as 101
    // counts as unknown.
    if (known)
        ProgressionOf(context.state).Of(context.session.profileId).readLetters.try_emplace(id, "2026-12-28 00:00:00");
    context.Reply({ { "_c", "in_2" }, { "result", known ? 0 : 1 }, { "success", known }, { "id", id } });
}

}

// Announcements go out without read marks, the same for every account; only the inbox depends on
// the player.
json InboxSections(const Account& account, ServerState& state)
{
    json announcements = json::array();
    for (const auto& letter : Announcements)
        announcements.push_back(LetterJson(letter));
    return { { "inbox", InboxOf(state, account.id) }, { "announcements", std::move(announcements) } };
}

void RegisterInboxHandlers(HandlerRegistry& registry)
{
    // A session that is not authorized gets no reply at all, not a refusal. The same holds for
    // "in_2".
    registry.Add("in_1", [](HandlerContext& context, const json& request) {
        if (context.session.authorized)
            GetInbox(context, request);
    });
    registry.Add("in_2", [](HandlerContext& context, const json& request) {
        if (context.session.authorized)
            MarkAsRead(context, request);
    });
}

}
