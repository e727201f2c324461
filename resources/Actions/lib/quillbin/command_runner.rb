# frozen_string_literal: true

module Quillbin
  CommandResult = Struct.new(:status, :output)

  # Runs a tool without a shell, reads its output line by line (a carriage return ends a line too,
  # as progress meters redraw with it) and turns percentages it prints into progress.
  module CommandRunner
    PERCENT = /(\d+(?:\.\d+)?)\s*%/.freeze

    def self.run(argv, progress_pattern: PERCENT, cwd: nil)
      options = { err: %i[child out] }
      options[:chdir] = cwd if cwd
      output = +''
      last_percent = nil
      IO.popen(argv.map(&:to_s), 'rb', **options) do |io|
        pending = +''
        emit = lambda do |line|
          line = line.force_encoding(Encoding::UTF_8).scrub('?')
          output << line << "\n"
          yield line if block_given?
          match = progress_pattern&.match(line)
          percent = match && match[1].to_f.floor
          if percent && percent != last_percent
            last_percent = percent
            Quillbin.progress(percent)
          end
        end
        while (chunk = read_chunk(io))
          pending << chunk
          while (index = pending.index(/\r\n|\r|\n/))
            break if pending[index] == "\r" && index == pending.length - 1 # "\n" may follow in the next read

            separator = pending[index] == "\r" && pending[index + 1] == "\n" ? 2 : 1
            emit.call(pending.slice!(0, index + separator)[0, index])
          end
        end
        emit.call(pending.chomp("\r")) unless pending.empty?
      end
      status = $?
      CommandResult.new(status.exitstatus || -status.termsig.to_i, output)
    end

    def self.read_chunk(io)
      io.readpartial(65_536)
    rescue EOFError
      nil
    end
    private_class_method :read_chunk
  end
end
