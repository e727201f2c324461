# frozen_string_literal: true

# Started by Quillbin for every script action as `ruby runner.rb <task description file>` in this
# folder; see quillbin/launcher.rb.
$stdout.sync = true
$stderr.sync = true
$LOAD_PATH.unshift(__dir__)
require 'quillbin/launcher'

if ARGV.length != 1
  warn 'usage: runner.rb <task description file>'
  exit 2
end
exit Quillbin::Launcher.run(ARGV[0], __dir__)
