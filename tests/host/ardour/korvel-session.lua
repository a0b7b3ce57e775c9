-- The steps an Ardour test takes, for ardour7-lua: one session ("korvel", in KORVEL_SESSION_DIR)
-- with one stereo track "T" and Korvel as its first plug-in. The test appends calls of these
-- functions and ends with finish(); what it reads back are the lines that start with "KORVEL".

local session_dir = assert(os.getenv("KORVEL_SESSION_DIR"), "KORVEL_SESSION_DIR is not set")
local session_name = "korvel"
local insert, plugin
local user_presets = {}

local function take_plugin(processor)
	assert(processor and not processor:isnil(), "Korvel is not on the track")
	insert = processor:to_insert()
	plugin = insert:plugin(0)
end

local function report(kind, name, values)
	local texts = {}
	for _, value in ipairs(values) do
		texts[#texts + 1] = string.format("%.9g", value)
	end
	print(string.format("KORVEL %s %s %s", kind, name, table.concat(texts, " ")))
	io.stdout:flush()
end

-- Not "new_session": Ardour calls a global of that name whenever a session is set.
function start_session()
	assert(create_session(session_dir, session_name, 48000), "no session")
	local tracks = Session:new_audio_track(2, 2, nil, 1, "T", ARDOUR.PresentationInfo.max_order,
		ARDOUR.TrackMode.Normal, true)
	local processor = ARDOUR.LuaAPI.new_plugin(Session, "Vesk Digital Korvel", ARDOUR.PluginType.VST3, "")
	assert(not processor:isnil(), "Ardour does not know Korvel")
	tracks:front():add_processor_by_index(processor, 0, nil, true)
	take_plugin(processor)
end

function reopen_session()
	assert(load_session(session_dir, session_name), "the session did not open")
	take_plugin(Session:route_by_name("T"):nth_plugin(0))
end

-- The host sets the six values (normalised), as a user would in its own controls.
function set_values(values)
	for i = 0, 5 do
		assert(ARDOUR.LuaAPI.set_plugin_insert_param(insert, i, values[i + 1]), "value not set")
	end
end

-- The host reads what it shows; a read also hands values still pending to the plug-in.
function read_values(name)
	local values = {}
	for i = 0, 5 do
		values[#values + 1] = ARDOUR.LuaAPI.get_plugin_insert_param(insert, i, false)
	end
	report("read", name, values)
end

function wait_ms(milliseconds)
	ARDOUR.LuaAPI.usleep(milliseconds * 1000)
end

function load_program(number)
	local record = plugin:preset_by_uri(string.format("VST3-P:%s:%04d", plugin:unique_id(), number))
	assert(record, "no program " .. number)
	assert(plugin:load_preset(record), "program " .. number .. " did not load")
	print(string.format("KORVEL program %d %s", number, record.label))
	io.stdout:flush()
end

-- An Ardour user preset of the plug-in (a .vstpreset file of its state).
function save_user_preset(name)
	user_presets[name] = plugin:save_preset(name)
	assert(user_presets[name] and user_presets[name].uri ~= "", "user preset " .. name .. " not saved")
end

function load_user_preset(name)
	print("KORVEL loading " .. name)
	io.stdout:flush()
	assert(plugin:load_preset(user_presets[name]), "user preset " .. name .. " did not load")
	print("KORVEL loaded " .. name)
	io.stdout:flush()
end

function roll()
	Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
	for _ = 1, 200 do
		if Session:transport_rolling() then
			return
		end
		wait_ms(10)
	end
	error("the transport did not start")
end

-- Lets the process cycles deliver what is on its way, then keeps the whole session, the host's
-- values and the plug-in's state, as the snapshot of that name.
function checkpoint(name)
	wait_ms(100)
	assert(Session:save_state(name, false, false, false, false, false) == 0, "snapshot " .. name .. " not saved")
	print("KORVEL checkpoint " .. name)
	io.stdout:flush()
end

function save_session()
	assert(Session:save_state("", false, false, false, false, false) == 0, "session not saved")
end

-- Closing a reopened session can hang Ardour, so the process ends without closing: everything the
-- test reads is written by now. The engine stops first; a process cycle still running while the
-- process exits now and then crashes in Ardour's tempo map.
function finish()
	print("KORVEL finished")
	io.stdout:flush()
	AudioEngine:stop(false)
	os.exit(0)
end
