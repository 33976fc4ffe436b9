-- Wickmere: the sample game built with the engine. A yard under an open sky, a tower of two
-- rooms, a ledger to read up close with a key pressed in it, and the tower's roof out in the rain
-- and the wind; dusk falls on the yard once the roof has been seen. A flask of oil and a tinderbox
-- lie in the tower; the oil feeds the blue lamp, and a journal keeps what the player has learned.
-- What a save keeps of it: the numeric globals below, the inventory, the spots of the things taken
-- and the pictures that no longer show them, the filled lamp's picture, the journal and the wind.
-- It is test data and a demonstration of the script interface, compiled at build time into
-- morvaneth.qr; its pictures are drawn by the generator beside it.

local ROOM, NODE, ZOOM, SPOT, ITEM, TRACK = 2000, 2001, 2002, 2003, 2005, 2008
local SCRIPT, CHOICES = 2006, 2007
local SHOW_TEXT, CALL_LUA, ZOOM_OUT = 30, 31, 32
local MENU_KEY_PICTURE = 3008
local ZOOM_TEXTURE = 2002
-- Weather switches and the ambience keys of sky, clouds and face tint.
local CLEAR_SKY, RAIN = 1030, 1032
local AMBIENCE_SKY, AMBIENCE_CLOUDS, AMBIENCE_TINT = 1042, 1043, 1044
local DUSK = 317
-- Pointer shapes over spots, each loaded by qrCursor with the same kind: something to look at
-- (picked by the pointer's tip), to take, and a way on (picked by their middle). Kind 21 would show
-- the pointer of the bare scene and 22 the choice list's.
local HOVER_LOOK, HOVER_WALK, HOVER_TAKE = 23, 24, 32
-- qrCursor kinds of the other pointers the sample draws: the main menu's, the choice list's and the
-- four slideshow arrows (left, right, up, down).
local CURSOR_MENU, CURSOR_CHOICE = 3005, 22
local CURSOR_ARROWS = { [3] = "arrow_left.tga", [4] = "arrow_right.tga", [5] = "arrow_up.tga", [6] = "arrow_down.tga" }
-- Hints: switched on, then armed; kinds 2 to 4 are the texts, 5 the item they are about.
local HINTS_ON, HINTS_ARM = 1, 6
local HINTS_SETTING = 1029
local HINT_OPEN, HINT_PICK, HINT_LEAVE, HINT_ITEM = 2, 3, 4, 5

qrInit()

qrCursor(CURSOR_MENU, "pointer_menu.tga")
qrCursor(CURSOR_CHOICE, "pointer_choice.tga")
for kind, file in pairs(CURSOR_ARROWS) do
  qrCursor(kind, file)
end
qrCursor(HOVER_LOOK, "pointer_look.tga")
qrCursor(HOVER_TAKE, "pointer_take.tga")
qrCursor(HOVER_WALK, "pointer_walk.tga")

local function faces(prefix)
  for face = 1, 6 do
    qrTexture(face, prefix .. "_" .. face .. ".jpg")
  end
end

-- A spot on the node or zoom being defined. Rectangles of node spots are in pixels of their cube
-- face (0..1024); those of zoom spots in the close-up's own grid: x its 800 pixel columns, y its
-- rows stretched by about 1.06 and starting at -14 (the engine widens the picture to the scene).
local function spot(name, x, y, w, h, face, kind, arg, hover)
  qrCreate(SPOT, name)
  qrPlace(x, y, w, h, face)
  qrOnClick(kind, arg, "")
  qrOnHover(hover or HOVER_LOOK)
end

-- What the player carries ------------------------------------------------------------------------

local function item(name, icon, title, refusal)
  qrCreate(ITEM, name)
  qrInventorySet(icon, title, refusal, "")
end

item("journal", "journal_icon.jpg", "Journal", "")
item("oil_flask", "oil_flask.jpg", "Flask of lamp oil", "The oil would only make a mess there.")
item("tinderbox", "tinderbox.jpg", "Tinderbox", "Nothing there needs a spark.")
qrInventoryReaction("oil_flask", CALL_LUA, "soak_tinder", "")

qrJournalSet("journal.jpg", "journal_font.tga", "", "", "")

qrHintsSet(HINT_OPEN, "Click a thing to take it in hand; a right click closes the bag.")
qrHintsSet(HINT_PICK, "Lamp oil. Something in the tower burns without it.")
qrHintsSet(HINT_LEAVE, "The blue lamp stands on the desk upstairs.")
qrHintsSet(HINT_ITEM, "oil_flask")
qrHints(HINTS_ON)

-- The engine ignores arming while the player has hints off, so they are armed on entering a room:
-- once after each time the player switches them on (F1 or the options page), not on every entry.
local hints_armed = false
local function arm_hints()
  if qrGet(HINTS_SETTING) == 0 then
    hints_armed = false
  elseif not hints_armed then
    hints_armed = true
    qrHints(HINTS_ARM)
  end
end

local function give(name)
  qrBind(ITEM, name)
  qrInventoryAdd()
end

-- The yard --------------------------------------------------------------------------------------

qrCreate(ROOM, "wickmere_yard")
qrBegin(ROOM)
qrOnEnter("enter_yard")

qrCreate(NODE, "yard_gate")
qrBegin(NODE)
faces("yard")
spot("tower_door", 462, 520, 100, 180, 1, ROOM, "wickmere_tower", HOVER_WALK)
spot("signpost", 440, 560, 160, 200, 3, CALL_LUA, "at_signpost")
qrEnd(NODE)

qrCreate(CHOICES, "signpost_choice")
qrChoiceAdd("Read the signpost", "read_signpost")
qrChoiceAdd("Knock on the tower door", "knock_on_door")
qrChoiceAdd("Leave it be", "leave_signpost")

qrEnd(ROOM)

-- The tower -------------------------------------------------------------------------------------

qrCreate(ROOM, "wickmere_tower")
qrBegin(ROOM)
qrOnEnter("enter_tower")
qrTimerCreate(1, 8, "tower_draught")

qrCreate(NODE, "tower_hall")
qrBegin(NODE)
faces("hall")
spot("yard_door", 400, 380, 224, 644, 1, ROOM, "wickmere_yard", HOVER_WALK)
spot("desk_arch", 380, 300, 264, 724, 3, NODE, "tower_desk", HOVER_WALK)
spot("roof_stair", 400, 340, 224, 684, 4, ROOM, "wickmere_roof", HOVER_WALK)
spot("tinder_shelf", 380, 590, 264, 120, 2, CALL_LUA, "take_tinderbox", HOVER_TAKE)
spot("speaking_tube", 440, 380, 144, 200, 2, CALL_LUA, "speak_with_keeper")
qrEnd(NODE)

qrCreate(NODE, "tower_desk")
qrBegin(NODE)
faces("desk")
spot("ledger", 420, 590, 180, 60, 1, ZOOM, "desk_ledger")
spot("blue_lamp", 660, 490, 80, 150, 1, CALL_LUA, "touch_lamp")
qrReaction("oil_flask", CALL_LUA, "fill_lamp", "")
spot("oil_corner", 160, 600, 160, 120, 1, CALL_LUA, "take_flask", HOVER_TAKE)
spot("hall_arch", 380, 300, 264, 724, 2, NODE, "tower_hall", HOVER_WALK)
qrEnd(NODE)

qrCreate(ZOOM, "desk_ledger")
qrBegin(ZOOM)
qrTexture(ZOOM_TEXTURE, "ledger.jpg")
spot("ledger_text", 90, 60, 620, 300, 0, SHOW_TEXT,
     "The last entry is dated three days ago. The ink is still wet.")
spot("ledger_away", 0, 400, 800, 86, 0, ZOOM_OUT, "", HOVER_WALK)
spot("pressed_key", 716, 120, 80, 240, 0, CALL_LUA, "take_key", HOVER_TAKE)
qrEnd(ZOOM)

qrEnd(ROOM)

-- The roof --------------------------------------------------------------------------------------

qrCreate(ROOM, "wickmere_roof")
qrBegin(ROOM)
qrOnEnter("enter_roof")

qrCreate(NODE, "roof_top")
qrBegin(NODE)
faces("roof")
-- Where the view comes to rest after the film, so that a click at its centre takes the player down.
spot("trapdoor", 400, 80, 224, 200, 6, ROOM, "wickmere_tower", HOVER_WALK)
qrEnd(NODE)

qrEnd(ROOM)

-- Things to carry and hear ----------------------------------------------------------------------

qrCreate(ITEM, "brass_key")
qrInventorySet("brass_key.jpg", "Brass key", "It does not fit.", "")

qrCreate(TRACK, "roof_wind")
qrTrackSet("wind.ogg", 1)

-- The keeper, heard through the speaking tube: a spoken script (the second line only with hints
-- on) and the questions the player may ask afterwards.

qrCreate(SCRIPT, "keeper_talk")
qrScriptAdd("keeper_1.ogg", "Keeper: Who is down there? Speak up, the tube is old.", 0)
qrScriptAdd("keeper_2.ogg", "Keeper: If it is the lamp you want, it burns without oil.", 1)
qrScriptAdd("keeper_3.ogg", "Keeper: Come up to the roof, if you must. Mind the rain.", 0)

qrCreate(CHOICES, "keeper_questions")
qrChoiceAdd("Why is the lamp blue?", "ask_lamp")
qrChoiceAdd("Who writes in the ledger?", "ask_ledger")
qrChoiceAdd("Goodbye.", "say_goodbye")

-- What happens ----------------------------------------------------------------------------------

-- Numbers, so that saves keep them.
tower_visits = 0
roof_seen = 0
key_taken = 0
lamp_filled = 0
found_journal = 0
found_oil_flask = 0
found_tinderbox = 0

-- Journal entry ids, one per thing learned.
local NOTE_YARD, NOTE_TOWER, NOTE_ROOF, NOTE_LAMP, NOTE_KEY = 1, 2, 3, 4, 5

local function weather(clear, rain)
  if clear then qrEnable(CLEAR_SKY) else qrDisable(CLEAR_SKY) end
  if rain then qrEnable(RAIN) else qrDisable(RAIN) end
end

function enter_yard()
  arm_hints()
  weather(true, false)
  qrTrackStop()
  if roof_seen == 1 then
    -- The sky, the clouds and the light drift toward dusk over the next minutes.
    qrSetAmbience(AMBIENCE_SKY, DUSK)
    qrSetAmbience(AMBIENCE_CLOUDS, DUSK)
    qrSetAmbience(AMBIENCE_TINT, DUSK)
    qrFeedback("The light is going. Dusk has crept into the yard.")
  else
    qrFeedback("Frost on the cobbles. Someone has left the tower door ajar.")
    qrJournalAdd(NOTE_YARD, "Came to Wickmere at first frost. The tower door stood ajar and nobody answered my call.")
  end
end

function enter_roof()
  arm_hints()
  weather(false, true)
  if roof_seen == 0 then
    -- The film's sound plays beside it on the first effects channel, its words from a subtitle file.
    qrFXPlayEx(14, "roof_film.ogg", 0, 0)
    qrLoadSubtitle("roof_film.srt")
    qrCutscene("roof_film.ogv")
    qrUnloadSubtitle()
    qrLookAt(6, 2)  -- down to the trapdoor
  end
  roof_seen = 1
  qrTrackPlay("roof_wind")
  qrFeedback("Rain sweeps across the roof. Far below, the yard lies dry.")
  qrJournalAdd(NOTE_ROOF, "Rain on the roof of the tower, yet the yard below stays dry. The weather here keeps its own counsel.")
end

function enter_tower()
  arm_hints()
  weather(true, false)
  tower_visits = tower_visits + 1
  if tower_visits == 1 then
    qrFeedback("Dust, and the smell of lamp oil.")
    qrJournalAdd(NOTE_TOWER, "Inside the tower: dust, a desk, and a lamp that burns blue. Whoever wrote the ledger left in a hurry.")
  end
end

function tower_draught()
  qrFeedback("A draught stirs the dust on the stair.")
end

-- What is taken is no longer drawn: a node's face, or a close-up's picture, shows `file` from now on
-- (saves keep the pictures' names). Loaded at once only at the node the player stands at; elsewhere
-- the next visit loads it.
local function repaint(room, node, zoom, face, file)
  local here = qrGet(NODE) == node
  qrBind(ROOM, room)
  qrBind(NODE, node)
  if zoom then qrBind(ZOOM, zoom) end
  qrTextureUpdate(face, file, here and 1 or 0)
end

-- A node's spot that has nothing left to offer stops answering (saves keep the spots' states).
local function switch_off(room, node, name)
  qrBind(ROOM, room)
  qrBind(NODE, node)
  qrBind(SPOT, name)
  qrDisable(SPOT)
end

function take_key()
  key_taken = 1
  qrBind(ITEM, "brass_key")
  qrInventoryAdd()
  repaint("wickmere_tower", "tower_desk", "desk_ledger", ZOOM_TEXTURE, "ledger_taken.jpg")
  qrBind(SPOT, "pressed_key")
  qrDisable(SPOT)
  qrJournalAdd(NOTE_KEY, "A brass key was pressed between the ledger's last pages.")
  qrFeedback("A brass key, pressed flat between the pages. You take it.")
end

function speak_with_keeper()
  qrScriptGo("keeper_talk")
  qrChoiceGo("keeper_questions")
end

function ask_lamp()
  qrFeedback("Keeper: Blue, since the night the ledger started writing.")
end

function ask_ledger()
  qrFeedback("Keeper: Nobody. That is what worries me.")
end

function say_goodbye()
  qrFeedback("The tube falls silent.")
end

function touch_lamp()
  if lamp_filled == 1 then
    qrFeedback("The flame stands tall now, and still it gives no heat.")
  else
    qrFeedback("The flame is blue and gives no heat.")
  end
end

-- Each thing is found once; the journal comes with the first find, from the shelf in the hall.
local function find(name, text)
  if _G["found_" .. name] == 1 then return false end
  _G["found_" .. name] = 1
  if found_journal == 0 then
    found_journal = 1
    give("journal")
    repaint("wickmere_tower", "tower_hall", nil, 2, "hall_2_no_journal.jpg")
  end
  give(name)
  qrFeedback(text)
  return true
end

function take_flask()
  if find("oil_flask", "A flask of lamp oil, tucked behind the desk.") then
    repaint("wickmere_tower", "tower_desk", nil, 1, "desk_1_taken.jpg")
    switch_off("wickmere_tower", "tower_desk", "oil_corner")
  end
end

function take_tinderbox()
  if find("tinderbox", "A tinderbox on the shelf. The striker is worn smooth.") then
    repaint("wickmere_tower", "tower_hall", nil, 2, "hall_2_bare_shelf.jpg")
    switch_off("wickmere_tower", "tower_hall", "tinder_shelf")
  end
end

function fill_lamp()
  lamp_filled = 1
  -- The flask is gone from beside the desk by now, so the lit face never shows it.
  repaint("wickmere_tower", "tower_desk", nil, 1, "desk_1_lit.jpg")
  qrBind(ITEM, "oil_flask")
  qrInventoryRemove()
  qrFeedback("The oil goes in. The blue flame rises and steadies.")
  qrJournalAdd(NOTE_LAMP, "I fed the blue lamp with oil from the flask. It burns taller, but no warmer.")
end

function soak_tinder()
  qrFeedback("Oil on the tinder would light far too well. Better not.")
end

function at_signpost()
  qrChoiceGo("signpost_choice")
end

function read_signpost()
  qrFeedback("Wickmere Tower. Keep the lamp lit.")
end

function knock_on_door()
  qrFeedback("The knock echoes up the stair. Nobody answers.")
end

function leave_signpost()
end

-- The main game starts in the yard; the bonus episode on the tower's roof in the rain.
function start_game()
  qrSwitch(ROOM, "wickmere_yard")
end

function start_bonus()
  qrSwitch(ROOM, "wickmere_roof")
end

-- The game opens in its main menu. Runs that look at the yard straight away set WICKMERE_NO_MENU.
if os.getenv("WICKMERE_NO_MENU") then
  start_game()
else
  qrMenuSet("menu_panel.tga", "menu_continue.tga", "menu_new.tga", "menu_options.tga", "menu_load.tga",
            "menu_save.tga", "menu_quit.tga", "start_game", "start_bonus")
  qrMenuSetEx(MENU_KEY_PICTURE, "menu_back.jpg")
end
qrRun()
